// The browser edition's web requests, in Debian's headless Chromium (puppeteer-core): the page is
// opened with the cross-promotion switched on and its configuration address pointing at a server
// of this test's own (another port of 127.0.0.1, so another origin that allows the page's). A
// good configuration reaches the game: two days later the day marks raise a promotion, as in
// tests/e2e/cross_promo. Bad answers (a 404, bodies past the size limit, a site that does not
// allow the page, no answer at all, an address that is not http) leave the promotion off, say why
// on the page's console, and the game plays on.
//
//   node tests/web/http_test.js
// Serves build/web on a free 127.0.0.1 port. Exit 0 and "N passed, 0 failed" when all is well;
// on a failure the page's console is printed.
"use strict";
const http = require("http");
const path = require("path");
const fs = require("fs");

const root = path.resolve(__dirname, "../..");
const kit = require("./page_kit");
const puppeteer = require(path.join(root, "web/tools/node_modules/puppeteer-core"));
const { serve } = require(path.join(root, "scripts/serve_web.js"));

const pageDir = path.join(root, "build/web");
const VIEWPORT = { width: 390, height: 844, deviceScaleFactor: 2, isMobile: true, hasTouch: true };
const PROMO = fs.readFileSync(path.join(root, "tests/e2e/promo/promo.txt"), "utf8");
const LIMIT = 256 * 1024;
// Past the limit, yet a configuration that would switch the promotion on if it were taken.
const BIG = PROMO + "\n".repeat(LIMIT + 1024);
// Sent bit by bit, four times the limit: the page must hang up long before the end.
const HUGE = PROMO + "\n".repeat(4 * LIMIT);

const tally = kit.tally();
const { check } = tally;
const { run } = kit;

const sleep = (ms) => new Promise((done) => setTimeout(done, ms));

// The configuration server. Every answer but /no-cors allows the page's origin.
function configServer(pageOrigin) {
  const hits = {};
  const cutShort = {}; // name: the bytes sent when the page hung up
  const held = [];
  const server = http.createServer((req, res) => {
    const name = new URL(req.url, "http://localhost").pathname;
    hits[name] = (hits[name] || 0) + 1;
    const allow = { "Access-Control-Allow-Origin": pageOrigin, "Cache-Control": "no-store" };
    const text = { ...allow, "Content-Type": "text/plain; charset=utf-8" };
    if (name === "/promo.txt") {
      res.writeHead(200, text);
      res.end(PROMO);
    } else if (name === "/missing.txt") {
      res.writeHead(404, text);
      res.end("not found");
    } else if (name === "/big.txt") {
      res.writeHead(200, { ...text, "Content-Length": Buffer.byteLength(BIG) });
      res.end(BIG);
    } else if (name === "/big-unannounced.txt") {
      // No length up front: only the bytes that arrive tell.
      res.writeHead(200, text);
      let sent = 0;
      res.on("close", () => { if (!res.writableEnded) cutShort[name] = sent; });
      const more = () => {
        if (res.destroyed) return;
        if (sent >= HUGE.length) return res.end();
        res.write(HUGE.slice(sent, sent + 16384));
        sent += 16384;
        setTimeout(more, 20);
      };
      more();
    } else if (name === "/no-cors.txt") {
      res.writeHead(200, { "Content-Type": "text/plain; charset=utf-8" });
      res.end(PROMO);
    } else if (name === "/silent.txt") {
      held.push(res); // never answered
    } else {
      res.writeHead(404, allow);
      res.end();
    }
  });
  return new Promise((resolve) => {
    server.listen(0, "127.0.0.1", () => resolve({
      server,
      hits,
      cutShort,
      url: (name) => "http://127.0.0.1:" + server.address().port + name,
      close: () => { held.forEach((r) => r.destroy()); server.close(); },
    }));
  });
}

async function waitFor(what, test, ms) {
  const until = Date.now() + ms;
  for (;;) {
    const value = await test();
    if (value) return value;
    if (Date.now() > until) throw new Error("gave up waiting for " + what);
    await sleep(100);
  }
}

const refusals = () => tally.consoleLines.filter((l) => l.includes("crosspromo: no configuration"));

// Opens the game scene on a fresh profile with the promotion pointed at url.
async function openPromo(browser, base, url) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport(VIEWPORT);
  // Each promotion page's console on its own: the refusals counted are that page's.
  tally.consoleLines.length = 0;
  tally.listen(page);
  const query = "?scene=1&seed=1&set=crossPromoEnable%3Dtrue&set=" + encodeURIComponent("serverURL=" + url);
  await page.goto(base + query, { waitUntil: "load" });
  await page.waitForFunction("window.mergegame && (window.mergegame.firstFrameMs !== null || window.mergegame.error)", { timeout: 30000 });
  const error = await page.evaluate(() => window.mergegame.error);
  if (error) throw new Error("the page failed: " + error);
  return { context, page };
}

// Two days on, with the game's day checks run: the marks a promotion leaves, if any.
async function twoDaysLater(page) {
  const [d] = await run(page, [{ advanceClock: 180000 }, { wait: 3 }, { dump: "later" }]);
  return d;
}

async function goodConfiguration(browser, base, config) {
  const { context, page } = await openPromo(browser, base, config.url("/promo.txt"));
  try {
    await waitFor("the configuration request", () => config.hits["/promo.txt"] > 0, 15000);
    // The answer lands between the page's own frames; each look runs the day checks again.
    let d = await twoDaysLater(page);
    const until = Date.now() + 15000;
    while (d.store.CrossPromoDayCheck === undefined && Date.now() < until && refusals().length === 0) {
      await sleep(100);
      [d] = await run(page, [{ wait: 1.5 }, { dump: "later" }]);
    }
    check(d.store.CrossPromoDayCheck === "[1,2]" && d.store.CrossPromoDidShow === 1,
      "a good configuration from another origin reaches the game: two days on a promotion is raised (" +
      JSON.stringify({ marks: d.store.CrossPromoDayCheck, shown: d.store.CrossPromoDidShow }) + ")");
    check(refusals().length === 0, "nothing was refused on the way");
    check(config.hits["/promo.txt"] === 1, "the configuration was asked for once");
  } finally {
    await context.close();
  }
}

async function badAnswer(browser, base, config, c) {
  const { context, page } = await openPromo(browser, base, c.url);
  try {
    const started = Date.now();
    const line = await waitFor("the refusal on the console", async () => refusals()[0], c.waitMs || 15000);
    const seconds = ((Date.now() - started) / 1000).toFixed(1);
    check(c.reason.test(line), c.what + ": refused (" + line.replace(/^\[\w+\] /, "") + ", after " + seconds + " s)");
    if (c.path) check(config.hits[c.path] >= 1, c.what + ": the page did ask the server");
    if (c.cutShort) {
      await waitFor("the page to hang up", () => config.cutShort[c.path] !== undefined, 5000).catch(() => {});
      check(config.cutShort[c.path] !== undefined && config.cutShort[c.path] < HUGE.length,
        c.what + ": the page stopped the transfer early (after " + config.cutShort[c.path] + " of " + HUGE.length + " bytes)");
    }
    const d = await twoDaysLater(page);
    const stopped = await page.evaluate(() => window.mergegame.error || window.mergegame.stopped || null);
    check(d.store.CrossPromoDayCheck === undefined && d.store.CrossPromoDidShow === undefined &&
      !d.dialogs.includes("MessageBoxExitGameChina") && stopped === null,
    c.what + ": the promotion stays off and the game plays on (" +
      JSON.stringify({ marks: d.store.CrossPromoDayCheck, shown: d.store.CrossPromoDidShow, dialogs: d.dialogs, stopped }) + ")");
  } finally {
    await context.close();
  }
}

async function main() {
  if (!fs.existsSync(path.join(pageDir, "game.wasm"))) throw new Error("build/web has no game.wasm: run scripts/build_web.sh");
  const pageServer = await serve(pageDir, 0, "127.0.0.1");
  const base = "http://127.0.0.1:" + pageServer.address().port + "/";
  const config = await configServer(base.replace(/\/$/, ""));
  // A port nothing listens on any more.
  const gone = await new Promise((resolve) => {
    const s = http.createServer().listen(0, "127.0.0.1", () => {
      const port = s.address().port;
      s.close(() => resolve(port));
    });
  });
  const browser = await kit.launch(puppeteer);
  try {
    await goodConfiguration(browser, base, config);
    const bad = [
      { what: "a 404", url: config.url("/missing.txt"), path: "/missing.txt", reason: /HTTP status 404/ },
      { what: "a body past 256 KiB, announced", url: config.url("/big.txt"), path: "/big.txt", reason: /longer than 262144 bytes/ },
      { what: "a body past 256 KiB, unannounced", url: config.url("/big-unannounced.txt"), path: "/big-unannounced.txt", reason: /longer than 262144 bytes/, cutShort: true },
      { what: "a site that does not allow the page", url: config.url("/no-cors.txt"), path: "/no-cors.txt", reason: /network error/ },
      { what: "no server", url: "http://127.0.0.1:" + gone + "/promo.txt", reason: /network error/ },
      { what: "no answer", url: config.url("/silent.txt"), path: "/silent.txt", reason: /no answer within 10000 ms/, waitMs: 25000 },
      { what: "an address that is not http", url: "ftp://127.0.0.1/promo.txt", reason: /not an http or https address/ },
    ];
    for (const c of bad) await badAnswer(browser, base, config, c);
  } catch (e) {
    check(false, e.message);
  } finally {
    await browser.close();
    config.close();
    pageServer.close();
  }
  if (tally.failed > 0) {
    console.log("-- the page's console:");
    for (const l of tally.consoleLines) console.log(l);
  }
  console.log(tally.passed + " passed, " + tally.failed + " failed");
  process.exit(tally.failed > 0 ? 1 : 0);
}

main().catch((e) => {
  console.error(e);
  process.exit(1);
});
