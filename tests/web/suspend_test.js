// The ways a browser stops running the page, and its menu, in Debian's headless Chromium: a tab
// hidden, a page frozen (the page lifecycle's freeze and resume) and a page kept in the
// back/forward cache (pagehide and pageshow, persisted) each suspend the game with its focus, so
// the store commits and the time away is paid once when the page comes back, however many ways
// the browser says so; the menu has no Exit (a page cannot close itself) and Back there does
// nothing.
//
//   node tests/web/suspend_test.js [--shots DIR]
// Serves build/web on a free 127.0.0.1 port. Exit 0 and "N passed, 0 failed" when all is well.
"use strict";
const path = require("path");
const fs = require("fs");
const os = require("os");

const root = path.resolve(__dirname, "../..");
const kit = require("./page_kit");
const tools = path.join(root, "web/tools/node_modules");
const puppeteer = require(path.join(tools, "puppeteer-core"));
const { serve } = require(path.join(root, "scripts/serve_web.js"));

const page_dir = path.join(root, "build/web");
const argv = process.argv.slice(2);
const shotsAt = argv.indexOf("--shots");
const shots = shotsAt >= 0 ? argv[shotsAt + 1] : path.join(root, "build/web-test");

const tally = kit.tally();
const { check } = tally;
const { ready, run, dump } = kit;

// A field earning blue crystals, past the lessons, the consent given.
const STORE = {
  format: "mergegame-store", version: 1,
  values: {
    field_rows: "3,3,3,", field_types: "0,1,0,1,0,1,0,1,0,", elements: "0,0,0,2,0,1,0,1,3,0,",
    tutorial_complete: 1, tutorial04: 1, tutorial05: 1, GDRP: 1,
  },
};

async function open(browser, url) {
  const page = await browser.newPage();
  await page.setViewport({ width: 390, height: 844, deviceScaleFactor: 2, isMobile: true, hasTouch: true });
  tally.listen(page);
  await page.evaluateOnNewDocument((text) => {
    if (!sessionStorage.getItem("seeded")) {
      localStorage.setItem("mergegame.lumenta.progress", text);
      sessionStorage.setItem("seeded", "1");
    }
  }, JSON.stringify(STORE));
  await page.goto(url, { waitUntil: "load" });
  await ready(page);
  return page;
}

// What the page hears from the browser, played in the page: the document's visibility (with
// its visibilitychange), the lifecycle's freeze and resume, pagehide and pageshow.
async function browserSays(page, what) {
  await page.evaluate((w) => {
    const visibility = (hidden) => {
      Object.defineProperty(document, "hidden", { configurable: true, get: () => hidden });
      Object.defineProperty(document, "visibilityState", { configurable: true, get: () => (hidden ? "hidden" : "visible") });
      document.dispatchEvent(new Event("visibilitychange"));
    };
    if (w === "hidden") visibility(true);
    else if (w === "visible") visibility(false);
    else if (w === "freeze" || w === "resume") document.dispatchEvent(new Event(w));
    else if (w === "pagehide" || w === "pageshow") {
      const e = new Event(w);
      Object.defineProperty(e, "persisted", { get: () => true });
      window.dispatchEvent(e);
    }
  }, what);
}

function offered(d) {
  return d.dialogs.includes("MessageBoxOfflineEarnings");
}

async function main() {
  if (!fs.existsSync(path.join(page_dir, "game.wasm"))) throw new Error("build/web has no game.wasm: run scripts/build_web.sh");
  fs.mkdirSync(shots, { recursive: true });
  const server = await serve(page_dir, 0, "127.0.0.1");
  const base = "http://127.0.0.1:" + server.address().port + "/";
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "mergegame-chromium-"));
  const browser = await kit.launch(puppeteer, profile);
  try {
    // ---- each way of being away, two hours: paid once on the return ----
    const ways = [
      { name: "a hidden tab", away: ["hidden"], back: ["visible"] },
      { name: "a frozen page (hidden first, as browsers freeze)", away: ["hidden", "freeze"], back: ["resume", "visible"] },
      { name: "a page frozen while shown", away: ["freeze"], back: ["resume"] },
      { name: "a page in the back/forward cache", away: ["hidden", "pagehide"], back: ["pageshow", "visible"] },
    ];
    for (const way of ways) {
      const page = await open(browser, base + "?scene=1&seed=3");
      let d = (await run(page, [{ frames: 3 }, { dump: "start" }])).pop();
      check(!offered(d), way.name + ": nothing is offered at the start");
      for (const w of way.away) await browserSays(page, w);
      d = await dump(page, "away");
      const stored = await page.evaluate(() => localStorage.getItem("mergegame.lumenta.progress") || "");
      check(stored.includes("last_play_time"), way.name + ": going away committed the progress with its moment");
      // Two hours pass on the game's clock while it is away; no frame runs meanwhile.
      await run(page, [{ advanceClock: 7200 }]);
      for (const w of way.back) await browserSays(page, w);
      d = (await run(page, [{ frames: 2 }, { dump: "back" }])).pop();
      check(offered(d), way.name + ": the two hours away are offered when the page is back");
      const paid = await page.evaluate(() => window.mergegame.run('[{"dump":"a"}]'));
      const amount = JSON.parse(paid.trim()).labels["MessageBoxOfflineEarnings/InanimateCrystalsAmount"];
      // Told again that it is back (a late pageshow, a focus): no second offer over the first.
      await browserSays(page, way.back[way.back.length - 1]);
      d = (await run(page, [{ tap: "MessageBoxOfflineEarnings/Give" }, { wait: 1 }, { dump: "taken" }])).pop();
      check(!offered(d), way.name + ": once taken, nothing more is offered (" + amount + " paid)");
      await page.screenshot({ path: path.join(shots, "suspend_" + way.away.join("_") + ".png") });
      await page.close();
    }

    // ---- the menu: no Exit, Back does nothing ----
    const page = await open(browser, base + "?seed=4");
    const menu = await dump(page, "menu");
    const exit = await page.evaluate(() => window.mergegame.locate("Exit"));
    check(menu.scene === 0 && exit.error !== undefined, "the browser's menu has no Exit (" + exit.error + ")");
    const after = (await run(page, [{ back: true }, { frames: 10 }, { dump: "after_back" }])).pop();
    check(after.scene === 0 && !(await page.evaluate(() => window.mergegame.stopped || window.mergegame.error)),
      "Back in the browser's menu does nothing: the menu stays and the page plays on");
    await page.screenshot({ path: path.join(shots, "menu_browser.png") });
    const played = (await run(page, [{ tap: "Play" }, { frames: 10 }, { dump: "played" }])).pop();
    check(played.scene === 1, "Play still opens the game");
    await page.close();
  } finally {
    await browser.close();
    server.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
}

kit.finish(main, tally);
