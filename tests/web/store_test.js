// The progress kept in the browser, in Debian's headless Chromium (puppeteer-core): an import
// through the page's hook, the options' export (a download of the store's JSON) and import (the
// file chooser, a real touch on the button), bad files that change nothing and say why, a full
// storage and a refused one that each cost one warning on the page while the game plays on.
//
//   node tests/web/store_test.js [--shots DIR]
// Serves build/web on a free 127.0.0.1 port. Exit 0 and "N passed, 0 failed" when all is well.
"use strict";
const path = require("path");
const fs = require("fs");
const os = require("os");

const root = path.resolve(__dirname, "../..");
const kit = require("./page_kit");
const puppeteer = require(path.join(root, "web/tools/node_modules/puppeteer-core"));
const { serve } = require(path.join(root, "scripts/serve_web.js"));

const pageDir = path.join(root, "build/web");
const KEY = "mergegame.lumenta.progress";
const shotsAt = process.argv.indexOf("--shots");
const shots = shotsAt >= 0 ? process.argv[shotsAt + 1] : null;
const VIEWPORT = { width: 390, height: 844, deviceScaleFactor: 2, isMobile: true, hasTouch: true };

const tally = kit.tally();
const { check, consoleLines } = tally;
const { ready, run, dump, frames } = kit;

// Downloads are caught where the page clicks its link, and their text kept.
function catchDownloads() {
  window.__downloads = [];
  const click = HTMLAnchorElement.prototype.click;
  HTMLAnchorElement.prototype.click = function () {
    if (this.download) {
      const name = this.download;
      window.__downloads.push(fetch(this.href).then((r) => r.text()).then((text) => ({ name, text })));
      return;
    }
    return click.call(this);
  };
}

async function open(browser, url, beforeLoad, argument) {
  const page = await browser.newPage();
  await page.setViewport(VIEWPORT);
  tally.listen(page);
  await page.evaluateOnNewDocument(catchDownloads);
  if (beforeLoad) await page.evaluateOnNewDocument(beforeLoad, argument);
  await page.goto(url, { waitUntil: "load" });
  await ready(page);
  return page;
}

async function touch(page, target) {
  const r = await page.evaluate((t) => window.mergegame.locate(t), target);
  if (r.error) throw new Error("locate " + target + ": " + r.error);
  await page.touchscreen.tap(r.x + r.width / 2, r.y + r.height / 2);
  await frames(page, 10);
}

const stored = (page) => page.evaluate((key) => localStorage.getItem(key), KEY);
const banners = (page) => page.evaluate(() => Array.from(document.querySelectorAll("#mergegame-storage-warning")).map((b) => b.textContent));
const warnings = () => consoleLines.filter((l) => l.startsWith("[warn") && l.includes("mergegame: ")).length;

// Chooses file in the chooser the import button opens; resolves once the file was handed over.
async function importByChooser(page, file) {
  await run(page, [{ tap: "OptionsButton" }, { wait: 1 }]);
  const [chooser] = await Promise.all([page.waitForFileChooser({ timeout: 10000 }), touch(page, "MessageBoxOptions/ImportProgress")]);
  await chooser.accept([file]);
}

async function main() {
  if (!fs.existsSync(path.join(pageDir, "game.wasm"))) throw new Error("build/web has no game.wasm: run scripts/build_web.sh");
  if (shots) fs.mkdirSync(shots, { recursive: true });
  const server = await serve(pageDir, 0, "127.0.0.1");
  const base = "http://127.0.0.1:" + server.address().port + "/?scene=1&seed=1";
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "mergegame-store-"));
  const files = fs.mkdtempSync(path.join(os.tmpdir(), "mergegame-files-"));
  const browser = await kit.launch(puppeteer, profile);
  try {
    // ---- the page's hook: a bad store refused, a good one reloads the page on it ----
    let page = await open(browser, base);
    const first = await stored(page);
    const tutorialDone = JSON.parse(fs.readFileSync(path.join(root, "tests/e2e/stores/tutorial_done.json"), "utf8"));
    let answer = await page.evaluate(() => window.mergegame.importProgress('{"field_rows":"3,","field_rows":"9,"}'));
    check(/appears twice/.test(answer), "the hook refuses a store with a repeated key (" + answer + ")");
    answer = await page.evaluate(() => window.mergegame.importProgress("x".repeat(2 << 20)));
    check(/larger than/.test(answer), "the hook refuses 2 MB of text (" + answer + ")");
    check((await stored(page)) === first, "a refused import leaves the stored progress as it was");
    const reloaded = page.waitForNavigation({ waitUntil: "load" });
    answer = await page.evaluate((t) => window.mergegame.importProgress(t), JSON.stringify(tutorialDone));
    check(answer === "", "the hook takes a store's JSON");
    await reloaded;
    await ready(page);
    let d = await dump(page, "imported_by_hook");
    check(d.store.field_rows === "3,3,3," && d.store.elements === "0,0,0,1,0," && d.store.GDRP === 1,
      "the page reloaded on the imported progress");

    // ---- export: the download holds the store's JSON ----
    await run(page, [{ tap: "OptionsButton" }, { wait: 1 }, { tap: "MessageBoxOptions/ToggleAudio" }, { frames: 2 }]);
    if (shots) await page.screenshot({ path: path.join(shots, "options_transfer.png") });
    await run(page, [{ tap: "MessageBoxOptions/ExportProgress" }, { wait: 1 }]);
    d = await dump(page, "exported");
    const downloads = await page.evaluate(() => Promise.all(window.__downloads));
    check(downloads.length === 1 && downloads[0].name === "mergegame-progress.json", "the export downloads mergegame-progress.json");
    const exported = downloads.length ? JSON.parse(downloads[0].text) : {};
    // The play time moves on with every second the game runs, so it is compared apart: present
    // in the download, and no later than the store's.
    const withoutPlayTime = (store) => {
      const copy = { ...store };
      delete copy.last_play_time;
      return copy;
    };
    check(JSON.stringify(withoutPlayTime(exported)) === JSON.stringify(withoutPlayTime(d.store)),
      "the download is the store as --dump-store prints it");
    check(typeof exported.last_play_time === "string" &&
      BigInt(exported.last_play_time) <= BigInt(d.store.last_play_time),
      "the download holds the play time of its moment");
    check(d.dialogs.includes("MessageBoxProgressTransfer") && d.labels["MessageBoxProgressTransfer/Detail"] === "mergegame-progress.json",
      "the options say which file the progress went to");
    check(exported.option_sound === 0, "the export holds the sound switched off");
    const exportFile = path.join(files, "mergegame-progress.json");
    fs.writeFileSync(exportFile, downloads.length ? downloads[0].text : "");
    await run(page, [{ tap: "MessageBoxProgressTransfer/Close" }, { wait: 1 }, { tap: "MessageBoxOptions/ToggleAudio" },
      { tap: "MessageBoxOptions/Close" }, { wait: 1 }]);
    check((await dump(page, "changed")).store.option_sound === 1, "the sound is on again before the import");

    // ---- bad files through the chooser change nothing and say why ----
    const bad = [
      ["empty.json", "", "The file is empty; your progress is as it was."],
      ["twice.json", '{"field_rows":"3,","field_rows":"9,9,"}', "The file names an entry twice; your progress is as it was."],
      ["kinds.json", '{"field_rows":"3,","coins":true}', "The file holds a value of the wrong kind; your progress is as it was."],
      ["other.json", '{"theme":"dark"}', "The file holds no progress of this game; your progress is as it was."],
      ["picture.png", fs.readFileSync(path.join(pageDir, "art/lumenta/atlas.png")).subarray(0, 4096), "The file is not a progress file; your progress is as it was."],
      ["huge.json", '{"field_rows":"' + "1".repeat(100 << 20) + '"}', "The file is far too large to be progress; your progress is as it was."],
    ];
    for (const [name, text, line] of bad) {
      const file = path.join(files, name);
      fs.writeFileSync(file, text);
      const before = await stored(page);
      await importByChooser(page, file);
      await page.evaluate(() => new Promise((done) => setTimeout(done, 300)));
      await frames(page, 5);
      d = await dump(page, "refused_" + name);
      if (shots && name === "twice.json") await page.screenshot({ path: path.join(shots, "import_refused.png") });
      check(d.dialogs.includes("MessageBoxProgressTransfer") && d.labels["MessageBoxProgressTransfer/Message"] === line,
        name + ": " + (d.labels["MessageBoxProgressTransfer/Message"] || "no dialog") + " (" + (d.labels["MessageBoxProgressTransfer/Detail"] || "") + ")");
      // The game goes on storing its clock, balances and the chests it drops; what the bad files
      // would have changed must be as it was.
      const after = JSON.parse(await stored(page)).values;
      const kept = ["field_rows", "field_types", "option_sound", "tutorial_complete", "GDRP"];
      check(kept.every((k) => after[k] === JSON.parse(before).values[k]) && !("theme" in after) && d.store.option_sound === 1,
        name + " changed nothing" + kept.filter((k) => after[k] !== JSON.parse(before).values[k]).map((k) => " (" + k + ": " + JSON.parse(before).values[k] + " -> " + after[k] + ")").join(""));
      await run(page, [{ tap: "MessageBoxProgressTransfer/Close" }, { wait: 0.5 }, { tap: "MessageBoxOptions/Close" }, { wait: 1 }]);
      fs.rmSync(file);
    }

    // ---- the exported file through the chooser: the page reloads on it ----
    const navigated = page.waitForNavigation({ waitUntil: "load" });
    await importByChooser(page, exportFile);
    await navigated;
    await ready(page);
    d = await dump(page, "imported_by_chooser");
    check(d.store.option_sound === 0 && d.store.field_rows === exported.field_rows && d.store.elements === exported.elements,
      "the chosen file's progress is the game's after the reload");
    await page.close();

    // ---- a full storage: one warning, the game plays on, the last save is kept ----
    page = await open(browser, base);
    const saved = await stored(page);
    const warned = warnings();
    await page.evaluate(() => {
      window.__setItem = Storage.prototype.setItem;
      Storage.prototype.setItem = function () { throw new DOMException("The quota has been exceeded.", "QuotaExceededError"); };
    });
    await run(page, [{ tap: "OptionsButton" }, { wait: 1 }, { tap: "MessageBoxOptions/ToggleVibration" }, { frames: 2 },
      { tap: "MessageBoxOptions/ToggleVibration" }, { frames: 2 }, { tap: "MessageBoxOptions/ToggleAudio" }, { frames: 2 }]);
    let shown = await banners(page);
    check(shown.length === 1 && /QuotaExceededError/.test(shown[0]) && warnings() === warned + 1,
      "a full storage shows one warning (" + shown.join(" | ") + ")");
    check((await stored(page)) === saved, "a full storage keeps the last complete save");
    d = await dump(page, "full_storage");
    check(d.store.option_sound === 1 && !(await page.evaluate(() => window.mergegame.error)), "the game plays on in memory");
    await page.evaluate(() => { Storage.prototype.setItem = window.__setItem; });
    await run(page, [{ tap: "MessageBoxOptions/ToggleVibration" }, { frames: 2 }]);
    const resumed = JSON.parse(await stored(page));
    check(resumed.values.option_sound === 1 && resumed.values.option_vibration === 1,
      "once there is room every change since is saved");
    await page.close();

    // ---- a damaged item: kept aside exactly, one warning, a new game that is saved ----
    const damaged = '{"format":"mergegame-store","version":1,"values":{"coins":"1\u0000\u00e9';
    const damagedAt = warnings();
    page = await open(browser, base, (text) => {
      if (!sessionStorage.getItem("damaged")) {
        localStorage.setItem("mergegame.lumenta.progress", text);
        sessionStorage.setItem("damaged", "1");
      }
    }, damaged);
    shown = await banners(page);
    const aside = await page.evaluate((key) => localStorage.getItem(key + ".unreadable"), KEY);
    check(aside === damaged, "a damaged item is kept aside as it was, NUL and all");
    check(shown.length === 1 && /unreadable/.test(shown[0]) && warnings() === damagedAt + 1,
      "a damaged item shows one warning (" + shown.join(" | ") + ")");
    await run(page, [{ tap: "MessageBoxGDRP/Close" }, { wait: 1 }]);
    check(JSON.parse(await stored(page)).values.GDRP === 1, "the new game is saved in its place");
    await page.close();

    // ---- storage refused outright: one warning, in memory, nothing written ----
    const refusedAt = warnings();
    page = await open(browser, base, () => {
      Object.defineProperty(window, "localStorage", { configurable: true, get: () => { throw new DOMException("The storage is disabled", "SecurityError"); } });
    });
    await run(page, [{ tap: "MessageBoxGDRP/Close" }, { wait: 0.5 }, { tap: "ChestButton" }, { tap: "ChestButton" }, { wait: 1 }]);
    shown = await banners(page);
    check(shown.length === 1 && /SecurityError/.test(shown[0]) && warnings() === refusedAt + 1,
      "refused storage shows one warning (" + shown.join(" | ") + ")");
    d = await dump(page, "refused");
    check(d.frame > 0 && d.store.GDRP === 1, "with storage refused the game plays on in memory");
    answer = await page.evaluate((t) => window.mergegame.importProgress(t), JSON.stringify(tutorialDone));
    check(/does not let the game save/.test(answer), "with storage refused an import says why (" + answer + ")");
    if (shots) await page.screenshot({ path: path.join(shots, "storage_refused.png") });
    await page.close();
  } finally {
    await browser.close();
    server.close();
    fs.rmSync(profile, { recursive: true, force: true });
    fs.rmSync(files, { recursive: true, force: true });
  }
}

kit.finish(main, tally);
