// The last steps of the browser build (scripts/build_web.sh), on the page folder DIR:
//
//   node scripts/pack_web.js DIR          pages, minified scripts, workers, compressed copies
//   node scripts/pack_web.js --seal DIR   workers and compressed copies of DIR as it stands
//
// Pages: web/index.html becomes DIR/index.html (the root address, any edition by ?edition=) and
// each edition's own page DIR/<edition>/index.html, for every DIR/<edition>/manifest.webmanifest
// (scripts/web_app.py writes them): the edition's title, colours, icons and manifest, and the
// shared files one folder up. Scripts: web/mergegame.js and game.js minified (terser).
//
// Sealing: each edition's worker DIR/<edition>/sw.js is web/sw.js after the list of the files
// that edition loads, with each file's SHA-256 and a cache name made of a hash over them all; then
// every text, wasm and data file gets a brotli (.br) and a gzip (.gz) copy beside it, which
// scripts/serve_web.js sends by Accept-Encoding. A copy not smaller than its file is not kept.
// Prints one line per edition (cache name, files, bytes) and the folder's totals.
"use strict";
const fs = require("fs");
const path = require("path");
const crypto = require("crypto");
const zlib = require("zlib");

const root = path.resolve(__dirname, "..");
const web = path.join(root, "web");

// Kinds that compress; pictures and woff2 fonts are compressed already.
const COMPRESSIBLE = [".html", ".js", ".json", ".webmanifest", ".wasm", ".data", ".ttf", ".txt", ".svg"];
const COPIES = [".br", ".gz"];
const TEXTS = [".html", ".js", ".json", ".webmanifest", ".txt", ".svg"];
const modeOf = (ext) => (TEXTS.includes(ext) ? zlib.constants.BROTLI_MODE_TEXT
  : ext === ".ttf" ? zlib.constants.BROTLI_MODE_FONT : zlib.constants.BROTLI_MODE_GENERIC);

function fail(line) {
  console.error("pack_web: " + line);
  process.exit(2);
}

function walk(dir, rel = "") {
  const out = [];
  for (const e of fs.readdirSync(path.join(dir, rel), { withFileTypes: true })) {
    const r = rel ? rel + "/" + e.name : e.name;
    if (e.isDirectory()) out.push(...walk(dir, r));
    else if (e.isFile()) out.push(r);
  }
  return out.sort();
}

function write(file, data) {
  fs.mkdirSync(path.dirname(file), { recursive: true });
  const tmp = file + ".tmp";
  fs.writeFileSync(tmp, data);
  fs.renameSync(tmp, file);
}

// text with each [from, to] replaced, each from found exactly once (so a page edited out of
// shape stops the build rather than shipping without its manifest).
function replaceOnce(text, pairs, what) {
  for (const [from, to] of pairs) {
    const at = text.indexOf(from);
    if (at < 0 || text.indexOf(from, at + 1) >= 0) fail(what + ": expected one " + JSON.stringify(from));
    text = text.slice(0, at) + to + text.slice(at + from.length);
  }
  return text;
}

function editions(dir) {
  return fs.readdirSync(dir, { withFileTypes: true })
    .filter((e) => e.isDirectory() && fs.existsSync(path.join(dir, e.name, "manifest.webmanifest")))
    .map((e) => {
      const manifest = JSON.parse(fs.readFileSync(path.join(dir, e.name, "manifest.webmanifest"), "utf8"));
      return { name: e.name, manifest };
    })
    .sort((a, b) => a.name.localeCompare(b.name));
}

const escapeHtml = (s) => String(s).replace(/[&<>"]/g, (c) => ({ "&": "&amp;", "<": "&lt;", ">": "&gt;", "\"": "&quot;" })[c]);

function pages(dir) {
  const template = fs.readFileSync(path.join(web, "index.html"), "utf8");
  write(path.join(dir, "index.html"), template);
  for (const e of editions(dir)) {
    const m = e.manifest;
    const icon = m.icons.find((i) => i.purpose === "any" && i.sizes === "192x192") || m.icons[0];
    const html = replaceOnce(template, [
      ["<title>mergegame</title>", "<title>" + escapeHtml(m.name) + "</title>"],
      ["<meta name=\"theme-color\" content=\"#000000\">", "<meta name=\"theme-color\" content=\"" + escapeHtml(m.theme_color) + "\">"],
      ["<link rel=\"icon\" href=\"data:,\">",
        "<link rel=\"manifest\" href=\"manifest.webmanifest\">\n" +
        "<link rel=\"icon\" href=\"" + escapeHtml(icon.src) + "\" sizes=\"" + escapeHtml(icon.sizes) + "\">\n" +
        "<link rel=\"apple-touch-icon\" href=\"" + escapeHtml(icon.src) + "\">"],
      ["background: #000;", "background: " + m.background_color + ";"],
      ["<script src=\"mergegame.js\"></script>", "<script src=\"../mergegame.js\" data-edition=\"" + escapeHtml(e.name) + "\"></script>"],
    ], "web/index.html");
    write(path.join(dir, e.name, "index.html"), html);
  }
}

async function scripts(dir) {
  const { minify } = require(path.join(web, "tools/node_modules/terser"));
  const jobs = [
    [path.join(web, "mergegame.js"), path.join(dir, "mergegame.js")],
    // Emscripten's own output: top-level names stay (its EM_JS code and the page use them).
    [path.join(dir, "game.js"), path.join(dir, "game.js")],
  ];
  for (const [from, to] of jobs) {
    const source = fs.readFileSync(from, "utf8");
    const result = await minify(source, {
      ecma: 2017, compress: { passes: 2 }, mangle: true, format: { comments: false },
    });
    write(to, result.code);
  }
}

const sha256 = (data) => crypto.createHash("sha256").update(data).digest();

// The files an edition's page loads, as addresses from its folder (where its worker sits).
function precacheList(dir, edition, all) {
  const files = [];
  for (const rel of all) {
    const ext = path.extname(rel);
    if (COPIES.includes(ext) || rel.endsWith(".tmp")) continue;
    let entry = null;
    if (/^(mergegame|game)\.(js|wasm|data)$/.test(rel)) entry = { url: "../" + rel };
    // DejaVu only: a language's own face (Japanese, Korean, Chinese, the list's names) is fetched
    // when that language plays, so a first visit in another language does not download it.
    else if (/^fonts\/DejaVu[^/]*\.woff2$/.test(rel)) entry = { url: "../" + rel };
    else if (rel.startsWith("art/" + edition + "/")) {
      entry = { url: "../" + rel };
      if (ext === ".webp") entry.atlas = "webp";
      if (ext === ".png" && path.basename(rel, ext) === "atlas") entry.atlas = "png";
    } else if (rel === edition + "/index.html") entry = { url: "./" };
    else if (/\/icons\/[^/]+-512\.png$/.test(rel)) {
      // The large icons are for the system, which fetches them when the app is installed and
      // keeps them with it; the page itself shows only the 192 one (its icon, the touch icon).
      entry = null;
    } else if (rel.startsWith(edition + "/") && rel !== edition + "/sw.js") entry = { url: rel.slice(edition.length + 1) };
    if (!entry) continue;
    const data = fs.readFileSync(path.join(dir, rel));
    entry.file = rel;
    entry.size = data.length;
    entry.integrity = "sha256-" + sha256(data).toString("base64");
    files.push(entry);
  }
  return files;
}

function seal(dir) {
  const template = fs.readFileSync(path.join(web, "sw.js"), "utf8");
  let all = walk(dir);
  for (const e of editions(dir)) {
    const files = precacheList(dir, e.name, all);
    if (!files.some((f) => f.url === "./")) fail(e.name + " has no index.html");
    if (!files.some((f) => f.url.endsWith("game.wasm"))) fail("no game.wasm in " + dir);
    const hash = crypto.createHash("sha256");
    for (const f of files) hash.update(f.file + "\0" + f.integrity + "\n");
    const cache = "mergegame-" + e.name + "-" + hash.digest("hex").slice(0, 16);
    const bytes = {};
    for (const format of ["webp", "png"]) {
      bytes[format] = files.filter((f) => !f.atlas || f.atlas === format).reduce((s, f) => s + f.size, 0);
    }
    const build = {
      edition: e.name,
      cache,
      page: "./",
      bytes,
      files: files.map((f) => {
        const out = { url: f.url, integrity: f.integrity };
        if (f.atlas) out.atlas = f.atlas;
        return out;
      }),
    };
    write(path.join(dir, e.name, "sw.js"),
      "self.MERGEGAME_BUILD = " + JSON.stringify(build) + ";\n" + template);
    console.error("pack_web: " + e.name + ": cache " + cache + ", " + files.filter((f) => f.atlas !== "png").length +
      " files, " + (bytes.webp / 1048576).toFixed(2) + " MiB to keep (with the PNG atlas instead: " +
      (bytes.png / 1048576).toFixed(2) + " MiB)");
  }

  // Compressed copies, made afresh: stale ones of an earlier build would be served for new files.
  all = walk(dir);
  for (const rel of all) {
    if (COPIES.includes(path.extname(rel))) fs.rmSync(path.join(dir, rel));
  }
  let plain = 0;
  let sent = 0;
  for (const rel of walk(dir)) {
    const file = path.join(dir, rel);
    const data = fs.readFileSync(file);
    plain += data.length;
    if (!COMPRESSIBLE.includes(path.extname(rel))) {
      sent += data.length;
      continue;
    }
    const br = zlib.brotliCompressSync(data, {
      params: {
        [zlib.constants.BROTLI_PARAM_QUALITY]: zlib.constants.BROTLI_MAX_QUALITY,
        [zlib.constants.BROTLI_PARAM_SIZE_HINT]: data.length,
        [zlib.constants.BROTLI_PARAM_MODE]: modeOf(path.extname(rel)),
      },
    });
    const gz = zlib.gzipSync(data, { level: 9 });
    let best = data.length;
    if (br.length < data.length) {
      write(file + ".br", br);
      best = Math.min(best, br.length);
    }
    if (gz.length < data.length) {
      write(file + ".gz", gz);
      best = Math.min(best, gz.length);
    }
    sent += best;
  }
  console.error("pack_web: " + dir + ": " + (plain / 1048576).toFixed(2) + " MiB of files, " +
    (sent / 1048576).toFixed(2) + " MiB as sent (best encoding, both editions)");
}

async function main(argv) {
  const sealOnly = argv[0] === "--seal";
  const dir = sealOnly ? argv[1] : argv[0];
  if (!dir || argv.length !== (sealOnly ? 2 : 1)) fail("usage: node pack_web.js [--seal] DIR");
  if (!fs.existsSync(path.join(dir, "game.wasm"))) fail(dir + " has no game.wasm (scripts/build_web.sh makes it)");
  if (!sealOnly) {
    pages(dir);
    await scripts(dir);
  }
  seal(dir);
}

main(process.argv.slice(2)).catch((e) => fail(e.stack || e.message));
