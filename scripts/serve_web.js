// Serves a folder on 127.0.0.1 for the browser edition: only files inside it, GET and HEAD only,
// with the types a browser needs for WebAssembly. Usage: node serve_web.js DIR [PORT]
// (PORT 0 or missing: a free port). Prints "http://127.0.0.1:PORT/" once it listens, and on
// standard error each edition's own page (the installable one).
//
// A file with a precompressed copy beside it (FILE.br, FILE.gz, made by scripts/pack_web.js) is
// sent as that copy when the request's Accept-Encoding takes it, brotli first, with
// Content-Encoding and the original's type; every answer for a file that has copies says
// Vary: Accept-Encoding. Each answer carries an ETag of the bytes sent, so a browser revalidating
// (every file is no-cache: names carry no hash, and the page, its worker and its manifest must be
// seen fresh at once) gets a 304 instead of the file again. A folder asked for without its slash
// (/lumenta) is redirected to it (/lumenta/), so the page's relative addresses resolve.
"use strict";
const http = require("http");
const fs = require("fs");
const path = require("path");

const TYPES = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".json": "application/json",
  ".webmanifest": "application/manifest+json",
  ".wasm": "application/wasm",
  ".data": "application/octet-stream",
  ".png": "image/png",
  ".webp": "image/webp",
  ".ttf": "font/ttf",
  ".woff2": "font/woff2",
  ".txt": "text/plain; charset=utf-8",
};

// The encodings a copy may be in, in the order they are preferred, with the copy's suffix.
const ENCODINGS = [
  { name: "br", suffix: ".br" },
  { name: "gzip", suffix: ".gz" },
];

// The codings a request accepts, as { coding: q } from its Accept-Encoding ("br;q=1, gzip").
// "*" stands for every coding not named. A missing header accepts only identity.
function acceptedCodings(header) {
  const out = {};
  if (!header) return out;
  for (const part of String(header).split(",")) {
    const [token, ...params] = part.trim().split(";");
    const coding = token.trim().toLowerCase();
    if (!coding) continue;
    let q = 1;
    for (const p of params) {
      const m = /^\s*q\s*=\s*([0-9.]+)\s*$/i.exec(p);
      if (m) q = Number(m[1]);
    }
    if (Number.isFinite(q)) out[coding] = q;
  }
  return out;
}

// The encoding to send, best first among those whose copy exists and that the request takes
// (q > 0); null for the file itself.
function pickEncoding(header, available) {
  const accepted = acceptedCodings(header);
  for (const e of ENCODINGS) {
    if (!available.includes(e.name)) continue;
    const q = e.name in accepted ? accepted[e.name] : ("*" in accepted ? accepted["*"] : 0);
    if (q > 0) return e;
  }
  return null;
}

// real, if it is the folder or inside it; null otherwise (a link out, a path with "..").
function inside(base, real) {
  return real === base || real.startsWith(base + path.sep) ? real : null;
}

function realInside(base, file) {
  try {
    return inside(base, fs.realpathSync(file));
  } catch (e) {
    return null;
  }
}

function etagOf(stat, encoding) {
  return "\"" + stat.size.toString(16) + "-" + Math.floor(stat.mtimeMs).toString(16) +
    (encoding ? "-" + encoding : "") + "\"";
}

function notModified(req, etag) {
  const header = req.headers["if-none-match"];
  if (!header) return false;
  return header.split(",").some((t) => {
    const tag = t.trim().replace(/^W\//, "");
    return tag === etag || tag === "*";
  });
}

function serve(root, port, host) {
  const base = fs.realpathSync(root);
  const server = http.createServer(function (req, res) {
    if (req.method !== "GET" && req.method !== "HEAD") {
      res.writeHead(405, { Allow: "GET, HEAD" });
      res.end();
      return;
    }
    let url;
    let name;
    try {
      url = new URL(req.url, "http://localhost");
      name = decodeURIComponent(url.pathname);
    } catch (e) {
      res.writeHead(400);
      res.end();
      return;
    }
    if (name.includes("\0")) {
      res.writeHead(400);
      res.end();
      return;
    }
    const asked = name;
    if (name.endsWith("/")) name += "index.html";
    // Nothing outside the folder, whatever the path says (.., encoded slashes, links).
    const real = realInside(base, path.resolve(base, "." + name));
    if (!real) {
      res.writeHead(404);
      res.end("not found");
      return;
    }
    fs.stat(real, function (err, stat) {
      if (!err && stat.isDirectory() && !asked.endsWith("/")) {
        res.writeHead(301, { Location: url.pathname + "/" + url.search, "Cache-Control": "no-cache" });
        res.end();
        return;
      }
      if (err || !stat.isFile()) {
        res.writeHead(404);
        res.end("not found");
        return;
      }
      // The copies beside the file, each only if it lies inside the folder too.
      const copies = {};
      for (const e of ENCODINGS) {
        const copy = realInside(base, real + e.suffix);
        if (!copy) continue;
        try {
          const s = fs.statSync(copy);
          if (s.isFile()) copies[e.name] = { file: copy, stat: s };
        } catch (e2) { /* gone meanwhile: not offered */ }
      }
      const encoding = pickEncoding(req.headers["accept-encoding"], Object.keys(copies));
      const sent = encoding ? copies[encoding.name] : { file: real, stat };
      const headers = {
        "Content-Type": TYPES[path.extname(real)] || "application/octet-stream",
        "Cache-Control": "no-cache",
        "X-Content-Type-Options": "nosniff",
        ETag: etagOf(sent.stat, encoding && encoding.name),
      };
      if (Object.keys(copies).length) headers.Vary = "Accept-Encoding";
      if (notModified(req, headers.ETag)) {
        res.writeHead(304, headers);
        res.end();
        return;
      }
      if (encoding) headers["Content-Encoding"] = encoding.name;
      headers["Content-Length"] = sent.stat.size;
      res.writeHead(200, headers);
      if (req.method === "HEAD") {
        res.end();
        return;
      }
      fs.createReadStream(sent.file).pipe(res);
    });
  });
  // What crossed the wire, headers included, over every connection so far (for measurements).
  const sockets = new Set();
  let closedBytes = 0;
  server.on("connection", function (socket) {
    sockets.add(socket);
    socket.on("close", function () {
      closedBytes += socket.bytesWritten;
      sockets.delete(socket);
    });
  });
  server.bytesSent = function () {
    let total = closedBytes;
    for (const s of sockets) total += s.bytesWritten;
    return total;
  };
  return new Promise(function (resolve, reject) {
    server.once("error", reject);
    server.listen(port, host, function () { resolve(server); });
  });
}

module.exports = { serve, pickEncoding, acceptedCodings, TYPES };

if (require.main === module) {
  const dir = process.argv[2];
  const port = Number(process.argv[3] || 0);
  if (!dir || !Number.isInteger(port) || port < 0 || port > 65535) {
    console.error("usage: node serve_web.js DIR [PORT]");
    process.exit(2);
  }
  serve(dir, port, "127.0.0.1").then(function (server) {
    const address = "http://127.0.0.1:" + server.address().port + "/";
    console.log(address);
    // Each edition's own page, the one that installs and plays offline.
    for (const e of fs.readdirSync(dir, { withFileTypes: true })) {
      if (e.isDirectory() && fs.existsSync(path.join(dir, e.name, "manifest.webmanifest"))) {
        console.error("serve_web: " + e.name + " as an app: " + address + e.name + "/");
      }
    }
  }, function (e) {
    console.error("serve_web: " + e.message);
    process.exit(2);
  });
}
