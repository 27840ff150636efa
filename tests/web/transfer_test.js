// What the browser edition sends, and that the page still plays on it:
//
// - scripts/serve_web.js over a table of requests on build/web: the copy each Accept-Encoding
//   gets (br, gzip, identity, q-values, none), its type (wasm as application/wasm), Vary,
//   no-cache on the page, its worker and manifest, a body that decodes to the file's own bytes,
//   304 on a matching ETag, HEAD, the folder redirect, refused methods;
// - paths that try to leave the folder (.., encoded slashes, links out, a compressed copy that is
//   a link out) on a small fixture folder;
// - in Debian's headless Chromium: an edition's first visit arrives compressed, decodes, plays (a
//   tap reaches the game), streams its wasm without a warning, draws its texts in the subset
//   font, and stays within 1.5 MiB on the wire (the page's and its worker's requests, counted at
//   the server); a browser that cannot decode WebP falls back to the PNG atlas, and its worker
//   keeps that one.
//
//   node tests/web/transfer_test.js
// Serves build/web on a free 127.0.0.1 port. Exit 0 and "N passed, 0 failed" when all is well.
"use strict";
const http = require("http");
const path = require("path");
const fs = require("fs");
const os = require("os");
const zlib = require("zlib");

const root = path.resolve(__dirname, "../..");
const kit = require("./page_kit");
const puppeteer = require(path.join(root, "web/tools/node_modules/puppeteer-core"));
const { serve } = require(path.join(root, "scripts/serve_web.js"));

const pageDir = path.join(root, "build/web");
const VIEWPORT = { width: 390, height: 844, deviceScaleFactor: 2, isMobile: true, hasTouch: true };
const BUDGET = 1.5 * 1048576;

const tally = kit.tally();
const { check } = tally;
const { ready, run, dump } = kit;

function request(port, target, headers = {}, method = "GET") {
  return new Promise((resolve, reject) => {
    // A raw path: the client must not tidy "..", "%2e" or "//" away before the server sees them.
    const req = http.request({ host: "127.0.0.1", port, path: target, method, headers, agent: false }, (res) => {
      const chunks = [];
      res.on("data", (c) => chunks.push(c));
      res.on("end", () => resolve({ status: res.statusCode, headers: res.headers, body: Buffer.concat(chunks) }));
    });
    req.on("error", reject);
    req.end();
  });
}

function decoded(r) {
  const e = r.headers["content-encoding"];
  if (e === "br") return zlib.brotliDecompressSync(r.body);
  if (e === "gzip") return zlib.gunzipSync(r.body);
  return r.body;
}

async function serverTable(port) {
  const file = (rel) => fs.readFileSync(path.join(pageDir, rel));
  const cases = [
    // [path, Accept-Encoding, encoding expected, type expected, no-cache expected]
    ["/game.wasm", "gzip, deflate, br", "br", "application/wasm"],
    ["/game.wasm", "gzip", "gzip", "application/wasm"],
    ["/game.wasm", undefined, undefined, "application/wasm"],
    ["/game.wasm", "identity", undefined, "application/wasm"],
    ["/game.wasm", "br;q=0, gzip;q=0.5", "gzip", "application/wasm"],
    ["/game.wasm", "gzip;q=0, br;q=0", undefined, "application/wasm"],
    ["/game.wasm", "*", "br", "application/wasm"],
    ["/game.wasm", "*, br;q=0", "gzip", "application/wasm"],
    ["/game.wasm", "BR", "br", "application/wasm"],
    ["/game.js", "gzip, br", "br", "text/javascript; charset=utf-8"],
    ["/game.data", "gzip", "gzip", "application/octet-stream"],
    ["/art/lumenta/atlas.json", "br", "br", "application/json"],
    ["/art/lumenta/atlas.webp", "gzip, br", undefined, "image/webp"],
    ["/fonts/DejaVuSans.woff2", "gzip, br", undefined, "font/woff2"],
    ["/fonts/DejaVuSans.ttf", "br", "br", "font/ttf"],
    ["/", "br", "br", "text/html; charset=utf-8", true],
    ["/lumenta/", "gzip, br", "br", "text/html; charset=utf-8", true],
    ["/brimvale/index.html", "gzip", "gzip", "text/html; charset=utf-8", true],
    ["/lumenta/sw.js", "br", "br", "text/javascript; charset=utf-8", true],
    ["/brimvale/manifest.webmanifest", "gzip, br", "br", "application/manifest+json", true],
    ["/lumenta/icons/icon-192.png", "gzip, br", undefined, "image/png"],
  ];
  for (const [target, accept, encoding, type, noCache] of cases) {
    const headers = accept === undefined ? {} : { "Accept-Encoding": accept };
    const r = await request(port, target, headers);
    const rel = target.endsWith("/") ? target.slice(1) + "index.html" : target.slice(1);
    const same = r.status === 200 && decoded(r).equals(file(rel));
    const hasCopies = fs.existsSync(path.join(pageDir, rel + ".br"));
    const ok = same && r.headers["content-encoding"] === encoding && r.headers["content-type"] === type &&
      Number(r.headers["content-length"]) === r.body.length &&
      (hasCopies ? r.headers.vary === "Accept-Encoding" : r.headers.vary === undefined) &&
      (!noCache || r.headers["cache-control"] === "no-cache");
    check(ok, target + " with Accept-Encoding " + JSON.stringify(accept) + ": " + (r.headers["content-encoding"] || "identity") +
      ", " + r.headers["content-type"] + ", " + r.body.length + " B" + (hasCopies ? ", Vary" : "") +
      (noCache ? ", " + r.headers["cache-control"] : "") + (same ? ", decodes to the file" : ", NOT the file"));
  }
  // The wasm's copies are real savings, not a copy for form's sake.
  const wasm = file("game.wasm").length;
  const br = fs.statSync(path.join(pageDir, "game.wasm.br")).size;
  const gz = fs.statSync(path.join(pageDir, "game.wasm.gz")).size;
  check(br < gz && gz < wasm * 0.5, "game.wasm: " + wasm + " B, gzip " + gz + " B, brotli " + br + " B");

  // Revalidation: a matching ETag gets a 304 without a body; each encoding has its own tag.
  const first = await request(port, "/game.wasm", { "Accept-Encoding": "br" });
  const again = await request(port, "/game.wasm", { "Accept-Encoding": "br", "If-None-Match": first.headers.etag });
  const other = await request(port, "/game.wasm", { "Accept-Encoding": "gzip", "If-None-Match": first.headers.etag });
  check(again.status === 304 && again.body.length === 0 && again.headers.vary === "Accept-Encoding",
    "a matching ETag is answered 304 with no body (" + again.status + ")");
  check(other.status === 200 && other.headers["content-encoding"] === "gzip" && other.headers.etag !== first.headers.etag,
    "the gzip copy has a tag of its own: the brotli tag does not revalidate it");
  const head = await request(port, "/game.wasm", { "Accept-Encoding": "br" }, "HEAD");
  check(head.status === 200 && head.body.length === 0 && head.headers["content-encoding"] === "br" &&
    Number(head.headers["content-length"]) === first.body.length, "HEAD gives the headers of the copy GET sends, no body");
  const post = await request(port, "/game.wasm", {}, "POST");
  check(post.status === 405 && post.headers.allow === "GET, HEAD", "POST is refused (405, Allow: GET, HEAD)");
  const folder = await request(port, "/lumenta?scene=1", {});
  check(folder.status === 301 && folder.headers.location === "/lumenta/?scene=1",
    "an edition's folder without its slash is redirected to it, query kept (" + folder.headers.location + ")");
}

// A folder with a link out and a compressed copy that is a link out, beside a secret.
async function traversal() {
  const top = fs.mkdtempSync(path.join(os.tmpdir(), "mergegame-serve-"));
  const dir = path.join(top, "site");
  fs.mkdirSync(path.join(dir, "sub"), { recursive: true });
  fs.writeFileSync(path.join(top, "secret.txt"), "secret");
  fs.writeFileSync(path.join(top, "secret.txt.br"), zlib.brotliCompressSync(Buffer.from("secret")));
  fs.writeFileSync(path.join(dir, "a.js"), "let a = 1;\n".repeat(50));
  fs.writeFileSync(path.join(dir, "a.js.br"), zlib.brotliCompressSync(fs.readFileSync(path.join(dir, "a.js"))));
  fs.writeFileSync(path.join(dir, "b.js"), "let b = 2;\n".repeat(50));
  fs.symlinkSync(path.join(top, "secret.txt.br"), path.join(dir, "b.js.br"));
  fs.symlinkSync(path.join(top, "secret.txt"), path.join(dir, "sub", "out.txt"));
  const server = await serve(dir, 0, "127.0.0.1");
  const port = server.address().port;
  try {
    for (const target of ["/../secret.txt", "/%2e%2e/secret.txt", "/sub/..%2f..%2fsecret.txt", "/%2e%2e%2fsecret.txt",
      "/sub/out.txt", "/sub/%2e%2e/%2e%2e/secret.txt", "/a.js%00.br", "//../secret.txt"]) {
      const r = await request(port, target, { "Accept-Encoding": "br" });
      check(r.status >= 400 && !decoded(r).toString().includes("secret"), "outside the folder: " + target + " is refused (" + r.status + ")");
    }
    const a = await request(port, "/a.js", { "Accept-Encoding": "br" });
    check(a.headers["content-encoding"] === "br" && decoded(a).equals(fs.readFileSync(path.join(dir, "a.js"))),
      "a copy inside the folder is sent");
    const b = await request(port, "/b.js", { "Accept-Encoding": "br" });
    check(b.status === 200 && b.headers["content-encoding"] === undefined && b.body.toString().startsWith("let b"),
      "a compressed copy that links out of the folder is never sent: the file itself is");
  } finally {
    server.close();
    fs.rmSync(top, { recursive: true, force: true });
  }
}

// Makes createImageBitmap refuse WebP, as a browser without a WebP decoder does.
function noWebp() {
  const real = window.createImageBitmap;
  window.createImageBitmap = function (source, ...rest) {
    if (source instanceof Blob && /webp/.test(source.type)) return Promise.reject(new DOMException("no WebP here", "InvalidStateError"));
    return real.call(this, source, ...rest);
  };
}

async function firstVisit(browser, base, server, edition, withoutWebp) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport(VIEWPORT);
  tally.listen(page);
  if (withoutWebp) await page.evaluateOnNewDocument(noWebp);
  const cdp = await page.createCDPSession();
  await cdp.send("Network.enable");
  const responses = {};
  cdp.on("Network.responseReceived", (e) => {
    const h = {};
    for (const [k, v] of Object.entries(e.response.headers)) h[k.toLowerCase()] = v;
    responses[new URL(e.response.url).pathname] = { status: e.response.status, headers: h, type: e.response.mimeType };
  });
  const before = server.bytesSent();
  const consoleFrom = tally.consoleLines.length;
  await page.goto(base + edition + "/?scene=1&seed=1", { waitUntil: "load" });
  await ready(page);
  const what = edition + (withoutWebp ? " without WebP" : "");
  try {
    const d = (await run(page, [{ tap: "MessageBoxGDRP/Close" }, { wait: 0.5 }, { tap: "ChestButton" }, { wait: 0.5 }, { dump: "played" }])).pop();
    check(!d.dialogs.includes("MessageBoxGDRP") && d.frame > 0 && !(await page.evaluate(() => window.mergegame.error)),
      what + ": the page plays (consent closed, a chest tapped, frame " + d.frame + ")");
    // Its worker's install revalidates what the page loaded: wait for it, so its bytes count.
    const kept = await page.evaluate(async () => {
      await window.mergegame.offline;
      const reg = await navigator.serviceWorker.ready;
      const keys = await caches.keys();
      const mine = keys.filter((k) => k.startsWith("mergegame-" + window.mergegame.edition + "-"));
      const cache = await caches.open(mine[0]);
      return { keys: mine, urls: (await cache.keys()).map((r) => new URL(r.url).pathname), scope: reg.scope };
    });
    const atlas = await page.evaluate(() => window.mergegame.atlasFormat);
    const wanted = withoutWebp ? "png" : "webp";
    check(atlas === wanted && kept.urls.includes("/art/" + edition + "/atlas." + wanted) &&
      !kept.urls.includes("/art/" + edition + "/atlas." + (withoutWebp ? "webp" : "png")),
    what + ": the atlas is the " + atlas + " one, and the worker keeps only that one (" + kept.urls.filter((u) => /atlas\./.test(u)).join(", ") + ")");
    if (withoutWebp) return;

    const wasm = responses["/game.wasm"];
    check(wasm && wasm.headers["content-encoding"] === "br" && wasm.type === "application/wasm",
      what + ": game.wasm arrived as brotli, application/wasm (" + JSON.stringify(wasm && [wasm.headers["content-encoding"], wasm.type]) + ")");
    const plain = ["/mergegame.js", "/game.js", "/game.data", "/" + edition + "/"].filter((p) => !responses[p] || responses[p].headers["content-encoding"] !== "br");
    check(plain.length === 0, what + ": the page, its scripts and data arrived as brotli" + (plain.length ? " (not: " + plain.join(", ") + ")" : ""));
    const streamed = tally.consoleLines.slice(consoleFrom).filter((l) => /wasm streaming compile failed|falling back to ArrayBuffer/i.test(l));
    check(streamed.length === 0, what + ": the wasm compiled as it streamed in (no fallback warning)");
    const fonts = await page.evaluate(() => Array.from(document.fonts).filter((f) => f.family.replace(/"/g, "") === "MergeGame Sans")
      .map((f) => f.weight + ":" + f.status));
    check(fonts.length === 2 && fonts.every((f) => f.endsWith(":loaded")), what + ": both subset faces loaded (" + fonts.join(", ") + ")");
    // Each label the game shows is drawn in the subset, never in a fallback font: the canvas
    // measures it the same as in the subset alone.
    const labels = Object.values(d.labels).filter((t) => typeof t === "string" && t.length);
    const fallback = await page.evaluate((texts) => {
      const c = document.createElement("canvas").getContext("2d");
      const bad = [];
      for (const t of texts) {
        c.font = "20px \"MergeGame Sans\", monospace";
        const mixed = c.measureText(t).width;
        c.font = "20px \"MergeGame Sans\", serif";
        if (Math.abs(c.measureText(t).width - mixed) > 0.01) bad.push(t);
      }
      return bad;
    }, labels.concat(["Loading…", "▶ Play", "Ad · Lumenta"]));
    check(fallback.length === 0, what + ": " + labels.length + " labels and the literal texts draw in the subset alone" +
      (fallback.length ? " (not: " + fallback.join(" | ") + ")" : ""));
    const sent = server.bytesSent() - before;
    console.log("measure: " + edition + " first visit: " + sent + " B on the wire (" + (sent / 1048576).toFixed(3) + " MiB), worker's install included");
    check(sent <= BUDGET, what + ": the first visit is " + (sent / 1048576).toFixed(2) + " MiB on the wire, within 1.5 MiB");
    check(kept.scope === base + edition + "/", what + ": the worker's scope is the edition's folder (" + kept.scope + ")");
  } finally {
    await context.close();
  }
}

async function main() {
  if (!fs.existsSync(path.join(pageDir, "game.wasm.br"))) throw new Error("build/web has no game.wasm.br: run scripts/build_web.sh");
  const server = await serve(pageDir, 0, "127.0.0.1");
  const port = server.address().port;
  const base = "http://127.0.0.1:" + port + "/";
  const browser = await kit.launch(puppeteer);
  try {
    await serverTable(port);
    await traversal();
    await firstVisit(browser, base, server, "lumenta", false);
    await firstVisit(browser, base, server, "brimvale", false);
    await firstVisit(browser, base, server, "brimvale", true);
  } finally {
    await browser.close();
    server.close();
  }
}

kit.finish(main, tally);
