// The browser edition in the player's language, in Debian's headless Chromium (puppeteer-core):
// the page's navigator.languages picks the table (German, Japanese, Korean past a traditional
// Chinese, Brazilian Portuguese for Portugal); a Chinese, Japanese or Korean face is fetched only
// for its language, so a first visit in English fetches none; the options' language list fetches
// only the small face of its names, a real touch on 日本語 plays the game in Japanese with its
// face, and the choice, stored, wins over the page's languages after a reload. Reports the bytes
// a first visit transfers in English and in Japanese.
//
//   node tests/web/language_test.js [--shots DIR]
// Serves build/web on a free 127.0.0.1 port. Exit 0 and "N passed, 0 failed" when all is well;
// on a failure the page's console is printed.
"use strict";
const path = require("path");
const fs = require("fs");

const root = path.resolve(__dirname, "../..");
const kit = require("./page_kit");
const tools = path.join(root, "web/tools/node_modules");
const puppeteer = require(path.join(tools, "puppeteer-core"));
const { serve } = require(path.join(root, "scripts/serve_web.js"));

const pageDir = path.join(root, "build/web");
const shotsAt = process.argv.indexOf("--shots");
const shots = shotsAt >= 0 ? process.argv[shotsAt + 1] : path.join(root, "build/web-test");
const VIEWPORT = { width: 390, height: 844, deviceScaleFactor: 2, isMobile: true, hasTouch: true };
const KEY = "mergegame.lumenta.progress";

const tally = kit.tally();
const { check } = tally;
const { ready, run, dump, frames } = kit;

// A field played past the first lessons, so the options button shows.
const PLAYED = {
  format: "mergegame-store", version: 1,
  values: { field_rows: "3,3,3,", field_types: "0,1,0,1,0,1,0,1,0,", elements: "0,0,0,1,0,", tutorial_complete: 1, GDRP: 1 },
};

// A page in a browser context of its own (its own storage), whose navigator says languages,
// with the store seeded once when given. Counts every response and the bytes it took.
async function open(browser, url, languages, store) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport(VIEWPORT);
  tally.listen(page);
  const net = { urls: [], bytes: 0 };
  const cdp = await page.createCDPSession();
  await cdp.send("Network.enable");
  await cdp.send("Network.setCacheDisabled", { cacheDisabled: true });
  const urls = {};
  cdp.on("Network.responseReceived", (e) => { urls[e.requestId] = e.response.url; });
  cdp.on("Network.loadingFinished", (e) => {
    net.bytes += e.encodedDataLength;
    if (urls[e.requestId]) net.urls.push(urls[e.requestId]);
  });
  await page.evaluateOnNewDocument((langs, seed, key) => {
    Object.defineProperty(navigator, "languages", { configurable: true, get: () => langs.slice() });
    Object.defineProperty(navigator, "language", { configurable: true, get: () => langs[0] || "" });
    if (seed && !sessionStorage.getItem("seeded")) {
      localStorage.setItem(key, seed);
      sessionStorage.setItem("seeded", "1");
    }
  }, languages, store ? JSON.stringify(store) : null, KEY);
  await page.goto(url, { waitUntil: "load" });
  await ready(page);
  await frames(page, 10);
  return { page, context, net };
}

// The language faces fetched (DejaVu, the faces every language draws in, comes as woff2 too).
const fontsFetched = (net) => net.urls.filter((u) => /\/fonts\/.*\.woff2$/.test(u))
  .map((u) => u.replace(/.*\/fonts\//, "")).filter((f) => !f.startsWith("DejaVu"));
const language = (page) => page.evaluate(() => window.mergegame.language);

async function waitForFont(page, url) {
  await page.waitForFunction((u) => window.mergegame.fontsLoaded.includes(u), { timeout: 10000 }, url);
  await frames(page, 10);  // the texts are drawn again with it
}

// A real touch on a control, at its rectangle from the page's locate hook.
async function touch(page, target) {
  const r = await page.evaluate((t) => window.mergegame.locate(t), target);
  if (r.error) throw new Error("locate " + target + ": " + r.error);
  await page.touchscreen.tap(r.x + r.width / 2, r.y + r.height / 2);
  await frames(page, 10);
}

async function main() {
  if (!fs.existsSync(path.join(pageDir, "fonts/Japanese.woff2"))) throw new Error("build/web has no language faces: run scripts/build_web.sh");
  fs.mkdirSync(shots, { recursive: true });
  const server = await serve(pageDir, 0, "127.0.0.1");
  const base = "http://127.0.0.1:" + server.address().port + "/";
  const browser = await kit.launch(puppeteer);
  const weights = {};
  try {
    // ---- the device's languages ----
    const devices = [
      { languages: ["de-AT", "de", "en-US"], table: "German", title: "Bevor du spielst", face: null },
      { languages: ["ja-JP", "ja"], table: "Japanese", title: "プレイの前に", face: "Japanese.woff2" },
      { languages: ["zh-TW", "ko-KR"], table: "Korean", title: "시작하기 전에", face: "Korean.woff2" },
      { languages: ["pt-PT", "en-GB"], table: "BrazilianPortuguese", title: "Antes de jogar", face: null },
      { languages: ["en-US", "en"], table: "English", title: "Before you play", face: null },
    ];
    for (const device of devices) {
      const { page, context, net } = await open(browser, base + "?scene=1&seed=1", device.languages);
      const what = "navigator.languages " + JSON.stringify(device.languages);
      check(await language(page) === device.table, what + ": the game plays in " + device.table + " (" + await language(page) + ")");
      if (device.face) await waitForFont(page, "fonts/" + device.face);
      const d = await dump(page, "fresh");
      check(d.labels["MessageBoxGDRP/Title"] === device.title, what + ": the consent dialog says \"" + device.title + "\" (" + d.labels["MessageBoxGDRP/Title"] + ")");
      const fetched = fontsFetched(net);
      check(JSON.stringify(fetched) === JSON.stringify(device.face ? [device.face] : []),
        what + ": the language faces fetched are " + JSON.stringify(fetched));
      check(!d.store.language, what + ": nothing is stored for the device's language");
      if (device.table === "English" || device.table === "Japanese") {
        weights[device.table] = net.bytes;
        await page.screenshot({ path: path.join(shots, "language_" + device.table + ".png") });
      }
      await context.close();
    }

    // ---- the options' choice, by real touches, stored over the page's languages ----
    const { page, context, net } = await open(browser, base + "?scene=1&seed=1", ["en-US", "en"], PLAYED);
    check(await language(page) === "English", "an English device plays in English");
    await touch(page, "OptionsButton");
    await run(page, [{ wait: 0.5 }]);
    let d = await dump(page, "options");
    check(d.labels["MessageBoxOptions/ShowLanguagesLabel"] === "Language: English", "the options show the language (" + d.labels["MessageBoxOptions/ShowLanguagesLabel"] + ")");
    await touch(page, "MessageBoxOptions/ShowLanguages");
    await run(page, [{ wait: 0.5 }]);
    await waitForFont(page, "fonts/LanguageNames.woff2");
    d = await dump(page, "list");
    check(d.dialogs.includes("MessageBoxLanguage") && d.labels["MessageBoxLanguage/Choose_JapaneseLabel"] === "日本語",
      "the language list names Japanese in Japanese");
    check(JSON.stringify(fontsFetched(net)) === JSON.stringify(["LanguageNames.woff2"]),
      "the list fetched only its names' face (" + JSON.stringify(fontsFetched(net)) + ")");
    await page.screenshot({ path: path.join(shots, "language_list.png") });
    await touch(page, "MessageBoxLanguage/Choose_Japanese");
    await waitForFont(page, "fonts/Japanese.woff2");
    check(await language(page) === "Japanese", "a touch on 日本語 plays the game in Japanese");
    d = await dump(page, "chosen");
    check(d.store.language === "Japanese", "the choice is stored (" + d.store.language + ")");
    check(d.labels.ProfitRateIndicatorLife === "0/秒", "the HUD speaks Japanese (" + d.labels.ProfitRateIndicatorLife + ")");
    check(await page.evaluate(() => document.fonts.check('20px "MergeGame Japanese"', "設定")), "the Japanese face is the page's");
    const stored = JSON.parse(await page.evaluate((key) => localStorage.getItem(key), KEY));
    check(stored.values.language === "Japanese", "the browser's storage holds the choice");
    await page.reload({ waitUntil: "load" });
    await ready(page);
    await frames(page, 10);
    check(await language(page) === "Japanese", "after a reload the stored choice wins over the page's English");
    await touch(page, "OptionsButton");
    await run(page, [{ wait: 0.5 }]);
    d = await dump(page, "reloaded");
    check(d.labels["MessageBoxOptions/ShowLanguagesLabel"] === "言語: 日本語", "the options say so (" + d.labels["MessageBoxOptions/ShowLanguagesLabel"] + ")");
    await page.screenshot({ path: path.join(shots, "language_chosen.png") });
    await context.close();

    // ---- ?language= plays in a table whatever the device says ----
    const forced = await open(browser, base + "?scene=1&seed=1&language=Russian", ["ja-JP"]);
    check(await language(forced.page) === "Russian", "?language=Russian plays in Russian on a Japanese device");
    check(fontsFetched(forced.net).length === 0, "and fetches no CJK face");
    await forced.context.close();

    const kib = (n) => (n / 1024).toFixed(0) + " KiB";
    console.log("page weight of a first visit (as transferred, uncompressed by this server): English " + kib(weights.English) +
      ", Japanese " + kib(weights.Japanese) + " (+" + kib(weights.Japanese - weights.English) + ")");
    check(weights.Japanese - weights.English < 200 * 1024, "the Japanese face adds less than 200 KiB");
  } finally {
    await browser.close();
    server.close();
  }
}

kit.finish(main, tally);
