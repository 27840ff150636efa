// Serves a folder on 127.0.0.1 for the browser edition: only files inside it, GET and HEAD only,
// with the types a browser needs for WebAssembly. Usage: node serve_web.js DIR [PORT]
// (PORT 0 or missing: a free port). Prints "http://127.0.0.1:PORT/" once it listens.
"use strict";
const http = require("http");
const fs = require("fs");
const path = require("path");

const TYPES = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".json": "application/json",
  ".wasm": "application/wasm",
  ".data": "application/octet-stream",
  ".png": "image/png",
  ".ttf": "font/ttf",
  ".woff2": "font/woff2",
};

function serve(root, port, host) {
  const base = fs.realpathSync(root);
  const server = http.createServer(function (req, res) {
    if (req.method !== "GET" && req.method !== "HEAD") {
      res.writeHead(405, { Allow: "GET, HEAD" });
      res.end();
      return;
    }
    let name;
    try {
      name = decodeURIComponent(new URL(req.url, "http://localhost").pathname);
    } catch (e) {
      res.writeHead(400);
      res.end();
      return;
    }
    if (name.endsWith("/")) name += "index.html";
    const file = path.resolve(base, "." + name);
    // Nothing outside the folder, whatever the path says (.., encoded slashes, links).
    let real;
    try {
      real = fs.realpathSync(file);
    } catch (e) {
      res.writeHead(404);
      res.end("not found");
      return;
    }
    if (real !== base && !real.startsWith(base + path.sep)) {
      res.writeHead(404);
      res.end("not found");
      return;
    }
    fs.stat(real, function (err, stat) {
      if (err || !stat.isFile()) {
        res.writeHead(404);
        res.end("not found");
        return;
      }
      res.writeHead(200, {
        "Content-Type": TYPES[path.extname(real)] || "application/octet-stream",
        "Content-Length": stat.size,
        "Cache-Control": "no-cache",
      });
      if (req.method === "HEAD") {
        res.end();
        return;
      }
      fs.createReadStream(real).pipe(res);
    });
  });
  return new Promise(function (resolve, reject) {
    server.once("error", reject);
    server.listen(port, host, function () { resolve(server); });
  });
}

module.exports = { serve };

if (require.main === module) {
  const dir = process.argv[2];
  const port = Number(process.argv[3] || 0);
  if (!dir || !Number.isInteger(port) || port < 0 || port > 65535) {
    console.error("usage: node serve_web.js DIR [PORT]");
    process.exit(2);
  }
  serve(dir, port, "127.0.0.1").then(function (server) {
    console.log("http://127.0.0.1:" + server.address().port + "/");
  }, function (e) {
    console.error("serve_web: " + e.message);
    process.exit(2);
  });
}
