// The browser edition in Debian's headless Chromium, driven by puppeteer-core: the page loads and
// draws, a short game is played through window.mergegame.run (the driver's steps) and through
// real touches and clicks on the canvas, the progress survives a reload and a hidden-then-closed
// tab, storage refused by the browser costs nothing but a warning, both editions draw.
//
//   node tests/web/browser_test.js [--measure] [--shots DIR]
// Serves build/web on a free 127.0.0.1 port. Exit 0 and "N passed, 0 failed" when all is well;
// on a failure the page's console is printed.
"use strict";
const path = require("path");
const fs = require("fs");
const os = require("os");
const zlib = require("zlib");

const root = path.resolve(__dirname, "../..");
const kit = require("./page_kit");
const tools = path.join(root, "web/tools/node_modules");
const puppeteer = require(path.join(tools, "puppeteer-core"));
const { PNG } = require(path.join(tools, "pngjs"));
const { serve } = require(path.join(root, "scripts/serve_web.js"));

const page_dir = path.join(root, "build/web");
const argv = process.argv.slice(2);
const measure = argv.includes("--measure");
const shotsAt = argv.indexOf("--shots");
const shots = shotsAt >= 0 ? argv[shotsAt + 1] : path.join(root, "build/web-test");

const tally = kit.tally();
const { check, consoleLines } = tally;
const { ready, run, dump, frames, elements } = kit;

async function open(browser, url, viewport, beforeLoad) {
  const page = await browser.newPage();
  await page.setViewport(viewport || { width: 390, height: 844, deviceScaleFactor: 2, isMobile: true, hasTouch: true });
  tally.listen(page);
  if (beforeLoad) await page.evaluateOnNewDocument(beforeLoad);
  await page.goto(url, { waitUntil: "load" });
  await ready(page);
  return page;
}

// A real touch on a control: its rectangle from the page's locate hook.
async function touch(page, target, useMouse) {
  const r = await page.evaluate((t) => window.mergegame.locate(t), target);
  if (r.error) throw new Error("locate " + target + ": " + r.error);
  const x = r.x + r.width / 2;
  const y = r.y + r.height / 2;
  if (useMouse) await page.mouse.click(x, y);
  else await page.touchscreen.tap(x, y);
  // A few animation frames for the press and the release to be dispatched.
  await frames(page, 10);
}

function pairOf(d) {
  const loose = elements(d).filter((c) => !c.e.box);
  for (let i = 0; i < loose.length; i++) {
    for (let j = i + 1; j < loose.length; j++) {
      if (loose[i].e.type === loose[j].e.type && loose[i].e.index === loose[j].e.index) return [loose[i], loose[j]];
    }
  }
  return null;
}

function pictureStats(buffer) {
  const png = PNG.sync.read(buffer);
  const colours = new Set();
  const d = png.data;
  const bg = [d[0], d[1], d[2]];
  let other = 0;
  for (let i = 0; i < d.length; i += 4) {
    colours.add((d[i] << 16) | (d[i + 1] << 8) | d[i + 2]);
    if (Math.abs(d[i] - bg[0]) + Math.abs(d[i + 1] - bg[1]) + Math.abs(d[i + 2] - bg[2]) > 24) other++;
  }
  return { colours: colours.size, share: other / (png.width * png.height), width: png.width, height: png.height };
}

function fullFieldStore() {
  const side = 30;
  let rows = "", types = "", elems = "";
  for (let y = 0; y < side; y++) {
    rows += side + ",";
    for (let x = 0; x < side; x++) {
      const family = (x + y) % 2;
      const rank = (x * 5 + y * 7) % 20;
      const box = (x * 31 + y * 17) % 23 === 0 ? 2 : 0;
      types += family + ",";
      elems += [x, y, family, rank, box].join(",") + ",";
    }
  }
  return { field_rows: rows, field_types: types, elements: elems, tutorial_complete: 1, GDRP: 1, Inanimate: "1000000", Life: "1000000" };
}

async function transferSizes() {
  const files = [];
  const walk = (dir) => fs.readdirSync(dir, { withFileTypes: true }).forEach((e) => {
    const p = path.join(dir, e.name);
    if (e.isDirectory()) walk(p);
    else files.push(p);
  });
  walk(page_dir);
  let raw = 0, gz = 0, oneRaw = 0, oneGz = 0;
  // The precompressed copies are the files' other forms, not files of their own.
  const rows = files.filter((f) => !/\.(br|gz)$/.test(f)).map((f) => {
    const data = fs.readFileSync(f);
    const z = zlib.gzipSync(data, { level: 9 }).length;
    const br = fs.existsSync(f + ".br") ? fs.statSync(f + ".br").size : null;
    raw += data.length;
    gz += z;
    // What one edition's page loads: everything but the other edition's files (its art and
    // its folder). scripts/measure_web.js counts what a visit really takes off the wire.
    if (!/(^|[\\/])brimvale[\\/]/.test(path.relative(page_dir, f))) {
      oneRaw += data.length;
      oneGz += z;
    }
    return path.relative(page_dir, f) + "  " + data.length + " B, gzip " + z + " B" + (br !== null ? ", brotli copy " + br + " B" : "");
  });
  return { rows, raw, gz, oneRaw, oneGz };
}

async function main() {
  if (!fs.existsSync(path.join(page_dir, "game.wasm"))) throw new Error("build/web has no game.wasm: run scripts/build_web.sh");
  fs.mkdirSync(shots, { recursive: true });
  const server = await serve(page_dir, 0, "127.0.0.1");
  const base = "http://127.0.0.1:" + server.address().port + "/";
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "mergegame-chromium-"));
  const browser = await kit.launch(puppeteer, profile);
  try {
    // ---- a fresh game: consent by a real touch, chests, a merge by drag ----
    const start = Date.now();
    let page = await open(browser, base + "?scene=1&seed=1");
    const firstFrame = await page.evaluate(() => window.mergegame.firstFrameMs);
    check(firstFrame > 0, "the first game frame is drawn (" + Math.round(firstFrame) + " ms after navigation)");
    let d = await dump(page, "fresh");
    check(d.dialogs.includes("MessageBoxGDRP"), "a fresh game asks for consent");
    await touch(page, "MessageBoxGDRP/Close", false);
    d = await dump(page, "after_touch");
    check(!d.dialogs.includes("MessageBoxGDRP"), "a real touch on the canvas closed the consent dialog");
    check(await page.evaluate(() => !!(Module.mergegameAudio && Module.mergegameAudio.context)),
      "the first touch made the page's sound context");
    await touch(page, "ChestButton", true);
    d = await dump(page, "after_click");
    check(d.frame > 0, "a real mouse click reached the chest button");

    let pair = null;
    for (let round = 0; round < 6 && !pair; round++) {
      const steps = [];
      for (let i = 0; i < 8; i++) steps.push({ tap: "ChestButton" });
      steps.push({ wait: 1 }, { dump: "chests" });
      d = (await run(page, steps)).pop();
      const boxes = elements(d).filter((c) => c.e.box);
      if (boxes.length) {
        const open = boxes.map((b) => ({ tapCell: [b.x, b.y] }));
        open.push({ wait: 1.5 }, { dump: "opened" });
        d = (await run(page, open)).pop();
      }
      for (const name of ["MessageBoxNewElement/Close", "MessageBoxLevelUp/Close"]) {
        if (d.dialogs.includes(name.split("/")[0])) d = (await run(page, [{ tap: name }, { wait: 1 }, { dump: "closed" }])).pop();
      }
      pair = pairOf(d);
    }
    check(pair !== null, "chests opened into a pair of equal elements");
    // Bad steps are refused with a reason, and the game goes on.
    const refusals = await page.evaluate(() => ["[{\"tap\":\"NoSuchButton\"}]", "[{\"tap\":\"\ud800\"}]", "not json", "[{\"frames\":-1}]"].map((t) => {
      try {
        window.mergegame.run(t);
        return "";
      } catch (e) {
        return e.message;
      }
    }));
    check(refusals.every((m) => m.length > 0) && !(await page.evaluate(() => window.mergegame.error)),
      "bad hook steps are refused with a reason (" + refusals.join(" | ") + ")");
    const before = elements(d).length;
    const merged = (await run(page, [{ drag: { from: [pair[0].x, pair[0].y], to: [pair[1].x, pair[1].y] } }, { frames: 2 }, { dump: "merged" }])).pop();
    const cell = merged.field[pair[1].y][pair[1].x];
    check(elements(merged).length === before - 1 && cell.element && cell.element.index === pair[1].e.index + 1,
      "a drag merged the pair into the next rank");
    if (merged.dialogs.length) await run(page, [{ tap: merged.dialogs[0] + "/Close" }, { wait: 1 }]);
    const kept = await dump(page, "kept");
    await page.screenshot({ path: path.join(shots, "lumenta_portrait.png") });

    // ---- a reload keeps the progress ----
    await page.reload({ waitUntil: "load" });
    await ready(page);
    const back = await dump(page, "reloaded");
    check(JSON.stringify(back.field) === JSON.stringify(kept.field), "the field is the same after a reload");
    check(back.balances.Inanimate >= kept.balances.Inanimate && back.balances.Life >= kept.balances.Life &&
      back.balances.coins >= kept.balances.coins, "no balance went down over the reload");
    check(back.store.tutorial_complete === kept.store.tutorial_complete && back.store.GDRP === kept.store.GDRP,
      "the stored tutorial and consent are the same after a reload");

    // ---- landscape ----
    await page.setViewport({ width: 844, height: 390, deviceScaleFactor: 2, isMobile: true, hasTouch: true });
    await run(page, [{ frames: 30 }]);
    await page.evaluate(() => new Promise((done) => setTimeout(done, 300)));
    const wide = await page.screenshot({ path: path.join(shots, "lumenta_landscape.png") });
    const ws = pictureStats(wide);
    check(ws.width === 1688 && ws.colours > 50 && ws.share > 0.2, "the landscape page is drawn (" + ws.colours + " colours)");

    // ---- a tab hidden mid-merge, then closed ----
    await page.setViewport({ width: 390, height: 844, deviceScaleFactor: 2, isMobile: true, hasTouch: true });
    await run(page, [{ frames: 10 }]);
    const hiddenBefore = await dump(page, "before_hide");
    // A drag held by a real mouse, half-way between two elements, when the tab goes away.
    const loose = elements(hiddenBefore).filter((c) => !c.e.box);
    check(loose.length >= 2, "the field has two elements to drag between");
    const from = await page.evaluate((t) => window.mergegame.locate(t), "cell:" + loose[0].x + "," + loose[0].y);
    const to = await page.evaluate((t) => window.mergegame.locate(t), "cell:" + loose[1].x + "," + loose[1].y);
    await page.mouse.move(from.x, from.y);
    await page.mouse.down();
    for (let i = 1; i <= 8; i++) {
      await page.mouse.move(from.x + (to.x - from.x) * i / 16, from.y + (to.y - from.y) * i / 16);
      await frames(page, 2);
    }
    await page.evaluate(() => {
      Object.defineProperty(document, "hidden", { configurable: true, get: () => true });
      Object.defineProperty(document, "visibilityState", { configurable: true, get: () => "hidden" });
      document.dispatchEvent(new Event("visibilitychange"));
    });
    const stored = await page.evaluate(() => Object.assign({}, localStorage));
    await page.close({ runBeforeUnload: true });
    page = await open(browser, base + "?scene=1&seed=2");
    const reopened = await dump(page, "reopened");
    check(JSON.stringify(reopened.field) === JSON.stringify(hiddenBefore.field), "a tab hidden then closed keeps its field");
    check(Object.keys(stored).some((k) => k.indexOf("lumenta") >= 0), "hiding the tab committed the progress to the browser's storage");
    await page.close();

    // ---- storage refused by the browser ----
    page = await open(browser, base + "?scene=1&seed=3", null, () => {
      Object.defineProperty(window, "localStorage", { configurable: true, get: () => { throw new DOMException("The storage is disabled", "SecurityError"); } });
    });
    d = (await run(page, [{ tap: "MessageBoxGDRP/Close" }, { wait: 0.5 }, { tap: "ChestButton" }, { dump: "no_storage" }])).pop();
    check(d.frame > 0 && !(await page.evaluate(() => window.mergegame.error)), "with storage refused the game plays on");
    const warning = await page.evaluate(() => {
      const banner = document.getElementById("mergegame-storage-warning");
      return banner ? banner.textContent : "";
    });
    check(/progress/.test(warning), "with storage refused the page shows one warning (" + warning + ")");
    await page.screenshot({ path: path.join(shots, "storage_refused.png") });
    await page.close();

    // ---- the other edition ----
    page = await open(browser, base + "?edition=brimvale&scene=1&seed=1");
    await page.evaluate(() => new Promise((done) => setTimeout(done, 300)));
    const picture = await page.screenshot({ path: path.join(shots, "brimvale_portrait.png") });
    const ps = pictureStats(picture);
    check(ps.colours > 50 && ps.share > 0.2, "the brimvale page is not blank (" + ps.colours + " colours, " + Math.round(ps.share * 100) + "% not background)");
    d = await dump(page, "brimvale");
    check(d.store !== undefined && d.dialogs.includes("MessageBoxGDRP"), "brimvale is its own game with its own progress");
    await page.close();

    // ---- the main menu by default, Play by a real touch ----
    page = await open(browser, base + "?edition=brimvale&seed=4");
    const menu = await dump(page, "menu");
    await touch(page, "Play", false);
    await run(page, [{ frames: 10 }]);
    d = await dump(page, "from_menu");
    check(menu.scene === 0 && d.scene === 1 && d.field.length > 0, "the page starts in the main menu and a real touch on Play opens the game");
    await page.close();

    // ---- a page that cannot start says why ----
    page = await browser.newPage();
    await page.goto(base + "?edition=nonesuch", { waitUntil: "load" });
    await page.waitForFunction("window.mergegame && window.mergegame.error", { timeout: 10000 });
    const line = await page.evaluate(() => document.getElementById("status").textContent);
    check(/unknown edition/.test(line), "an unknown edition shows an error line (" + line + ")");
    await page.close();

    if (measure) {
      // ---- figures: first frame, frame logic on a full 30 x 30 field, transfer size ----
      const times = [];
      for (let i = 0; i < 5; i++) {
        const p = await open(browser, base + "?scene=1&seed=9");
        times.push(await p.evaluate(() => window.mergegame.firstFrameMs));
        await p.close();
      }
      times.sort((a, b) => a - b);
      console.log("measure: first game frame after navigation, 5 loads: " + times.map((t) => Math.round(t) + " ms").join(", ") + " (median " + Math.round(times[2]) + " ms)");
      const store = { format: "mergegame-store", version: 1, values: fullFieldStore() };
      const full = await browser.newPage();
      await full.setViewport({ width: 390, height: 844, deviceScaleFactor: 2, isMobile: true, hasTouch: true });
      await full.evaluateOnNewDocument((text) => { if (!sessionStorage.getItem("seeded")) { localStorage.setItem("mergegame.lumenta.progress", text); sessionStorage.setItem("seeded", "1"); } }, JSON.stringify(store));
      await full.goto(base + "?scene=1&stats", { waitUntil: "load" });
      await ready(full);
      const fd = await dump(full, "full");
      const count = elements(fd).length;
      // The first frames (every element's Start) leave the five-second window first.
      await full.evaluate(() => new Promise((done) => setTimeout(done, 12000)));
      const stats = await full.evaluate(() => window.mergegame.stats());
      console.log("measure: frame logic on a " + fd.field.length + " x " + (fd.field[0] || []).length + " field with " + count + " elements over " + stats.frames + " frames: median " + stats.medianMs.toFixed(3) + " ms, p99 " + stats.p99Ms.toFixed(3) + " ms, max " + stats.maxMs.toFixed(3) + " ms");
      await full.screenshot({ path: path.join(shots, "full_field_stats.png") });
      await full.close();
      const sizes = await transferSizes();
      sizes.rows.forEach((r) => console.log("measure: " + r));
      console.log("measure: page folder (both editions) " + (sizes.raw / 1048576).toFixed(2) + " MiB, gzip " + (sizes.gz / 1048576).toFixed(2) + " MiB");
      console.log("measure: one edition's page (what a visit loads) " + (sizes.oneRaw / 1048576).toFixed(2) + " MiB, gzip " + (sizes.oneGz / 1048576).toFixed(2) + " MiB");
    }
    console.log("browser test took " + ((Date.now() - start) / 1000).toFixed(1) + " s; screenshots in " + shots);
  } finally {
    await browser.close();
    server.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
}

kit.finish(main, tally);
