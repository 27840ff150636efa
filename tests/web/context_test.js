// The browser edition drawing with WebGL (?draw=webgl) when the browser takes its WebGL context
// away and gives it back (a phone's tab in the background, a GPU reset), in Debian's headless
// Chromium (puppeteer-core): while the
// context is lost the game goes on without drawing and without an error line; once it is back
// the page is drawn as before, from textures made again, and it still answers touches. Two
// losses in a row leave no more of the page's GL names alive than one.
//
//   node tests/web/context_test.js [--shots DIR]
// Serves build/web on a free 127.0.0.1 port. Exit 0 and "N passed, 0 failed" when all is well;
// on a failure the page's console is printed.
"use strict";
const path = require("path");
const fs = require("fs");
const os = require("os");

const root = path.resolve(__dirname, "../..");
const kit = require("./page_kit");
const tools = path.join(root, "web/tools/node_modules");
const puppeteer = require(path.join(tools, "puppeteer-core"));
const { PNG } = require(path.join(tools, "pngjs"));
const { serve } = require(path.join(root, "scripts/serve_web.js"));

const pageDir = path.join(root, "build/web");
const shotsAt = process.argv.indexOf("--shots");
const shots = shotsAt >= 0 ? process.argv[shotsAt + 1] : path.join(root, "build/web-test");
const VIEWPORT = { width: 390, height: 844, deviceScaleFactor: 2, isMobile: true, hasTouch: true };

const tally = kit.tally();
const { check, consoleLines } = tally;
const { ready, run, dump, frames, elements } = kit;

// The canvas's own context: the game asks for WebGL 1 (WebGlSurface::Init), and a canvas hands
// back the context it already has for the same kind.
async function loseContext(page) {
  return page.evaluate(() => {
    const gl = document.querySelector("#canvas").getContext("webgl");
    const ext = gl && gl.getExtension("WEBGL_lose_context");
    if (!ext) return false;
    window.__loseContext = ext;  // the extension object is the way back, too
    ext.loseContext();
    return gl.isContextLost();
  });
}

async function restoreContext(page) {
  await page.evaluate(() => window.__loseContext.restoreContext());
  await page.waitForFunction(() => !document.querySelector("#canvas").getContext("webgl").isContextLost(), { timeout: 10000 });
  // The restored event comes before the next animation frame, which remakes and draws.
  await frames(page, 10);
}

// The page's GL names still bound to an object (Emscripten's tables are globals of game.js).
async function liveNames(page) {
  return page.evaluate(() => {
    if (typeof GL === "undefined") return null;
    const live = (table) => (table || []).filter((o) => o).length;
    return { textures: live(GL.textures), buffers: live(GL.buffers), programs: live(GL.programs) };
  });
}

async function errorLine(page) {
  return page.evaluate(() => {
    const status = document.getElementById("status");
    const shown = status && status.style.display !== "none" && status.textContent ? status.textContent : "";
    return window.mergegame.error || (status && status.className === "error" ? shown : "");
  });
}

function picture(buffer) {
  return PNG.sync.read(buffer);
}

function stats(png) {
  const colours = new Set();
  const d = png.data;
  const bg = [d[0], d[1], d[2]];
  let other = 0;
  for (let i = 0; i < d.length; i += 4) {
    colours.add((d[i] << 16) | (d[i + 1] << 8) | d[i + 2]);
    if (Math.abs(d[i] - bg[0]) + Math.abs(d[i + 1] - bg[1]) + Math.abs(d[i + 2] - bg[2]) > 24) other++;
  }
  return { colours: colours.size, share: other / (png.width * png.height) };
}

// The share of pixels of the rows [top, bottom) (fractions of the height) that are nearly the same
// in both pictures.
function sameShare(a, b, top, bottom) {
  if (a.width !== b.width || a.height !== b.height) return 0;
  const y0 = Math.floor(a.height * top);
  const y1 = Math.floor(a.height * bottom);
  let same = 0;
  for (let y = y0; y < y1; y++) {
    for (let x = 0; x < a.width; x++) {
      const i = (y * a.width + x) * 4;
      const diff = Math.abs(a.data[i] - b.data[i]) + Math.abs(a.data[i + 1] - b.data[i + 1]) + Math.abs(a.data[i + 2] - b.data[i + 2]);
      if (diff <= 24) same++;
    }
  }
  return same / ((y1 - y0) * a.width);
}

// The share of the pixels inside a control's rectangle (CSS pixels, from the locate hook) that are
// nearly the same in both pictures.
function sameShareIn(a, b, r, ratio) {
  const x0 = Math.max(0, Math.floor(r.x * ratio)), x1 = Math.min(a.width, Math.ceil((r.x + r.width) * ratio));
  const y0 = Math.max(0, Math.floor(r.y * ratio)), y1 = Math.min(a.height, Math.ceil((r.y + r.height) * ratio));
  let same = 0;
  for (let y = y0; y < y1; y++) {
    for (let x = x0; x < x1; x++) {
      const i = (y * a.width + x) * 4;
      const diff = Math.abs(a.data[i] - b.data[i]) + Math.abs(a.data[i + 1] - b.data[i + 1]) + Math.abs(a.data[i + 2] - b.data[i + 2]);
      if (diff <= 24) same++;
    }
  }
  return same / Math.max(1, (x1 - x0) * (y1 - y0));
}

async function main() {
  if (!fs.existsSync(path.join(pageDir, "game.wasm"))) throw new Error("build/web has no game.wasm: run scripts/build_web.sh");
  fs.mkdirSync(shots, { recursive: true });
  const server = await serve(pageDir, 0, "127.0.0.1");
  const base = "http://127.0.0.1:" + server.address().port + "/";
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "mergegame-chromium-"));
  const browser = await kit.launch(puppeteer, profile);
  try {
    const page = await browser.newPage();
    await page.setViewport(VIEWPORT);
    tally.listen(page);
    // On WebGL, which a page here would not pick by itself (SwiftShader is a CPU rasteriser: the
    // page draws with the canvas's 2D context then).
    await page.goto(base + "?scene=1&seed=1&draw=webgl", { waitUntil: "load" });
    await ready(page);
    await run(page, [{ tap: "MessageBoxGDRP/Close" }, { wait: 1 }]);
    await frames(page, 20);
    const drawnDump = await dump(page, "drawn");
    const drawnPng = await page.screenshot({ path: path.join(shots, "context_before_loss.png") });
    const drawn = picture(drawnPng);
    const ds = stats(drawn);
    check(ds.colours > 50 && ds.share > 0.2, "the game is drawn before the loss (" + ds.colours + " colours, " + Math.round(ds.share * 100) + "% not background)");
    const namesBefore = await liveNames(page);

    // ---- the context is lost: the game goes on, nothing is drawn, no error ----
    const consoleBefore = consoleLines.length;
    check(await loseContext(page), "the page's WebGL context is lost");
    await frames(page, 10);
    const lostStart = await dump(page, "lost");
    // Real animation frames while lost: the main loop runs the game, the renderer stays out.
    await frames(page, 30);
    const lostLater = await dump(page, "lost_later");
    check(lostLater.frame > lostStart.frame, "the main loop keeps stepping the game while the context is lost (frame " + lostStart.frame + " to " + lostLater.frame + ")");
    // Eight taps fill the chest button: a chest lands on the field.
    const taps = [];
    for (let i = 0; i < 8; i++) taps.push({ tap: "ChestButton" }, { frames: 2 });
    taps.push({ wait: 1 }, { dump: "lost_taps" });
    const played = (await run(page, taps)).pop();
    check(elements(played).length === elements(lostLater).length + 1,
      "a chest filled through the hook while the context is lost lands on the field (" + elements(lostLater).length + " to " + elements(played).length + " elements)");
    check(played.frame > lostLater.frame, "the hook's frames and wait are played while the context is lost");
    await frames(page, 10);
    const errorsWhileLost = consoleLines.slice(consoleBefore).filter((l) => /^\[(error|pageerror)\]/.test(l));
    check((await errorLine(page)) === "" && errorsWhileLost.length === 0,
      "no error line and no error in the console while the context is lost" + (errorsWhileLost.length ? " (" + errorsWhileLost.join(" | ") + ")" : ""));

    // ---- it comes back: drawn again, as before ----
    await restoreContext(page);
    await frames(page, 10);
    const backDump = await dump(page, "restored");
    const backPng = await page.screenshot({ path: path.join(shots, "context_restored.png") });
    const back = picture(backPng);
    const bs = stats(back);
    check(bs.colours > 50 && bs.share > 0.2, "the game is drawn again after the restore (" + bs.colours + " colours, " + Math.round(bs.share * 100) + "% not background)");
    check(bs.colours > ds.colours * 0.6 && bs.colours < ds.colours * 1.6,
      "the restored picture has about as many colours as the first (" + ds.colours + " and " + bs.colours + ")");
    // The HUD (balances, labels from the text textures) and the whole picture, beside the first.
    const hud = sameShare(drawn, back, 0, 0.12);
    const whole = sameShare(drawn, back, 0, 1);
    check(hud > 0.9 && whole > 0.6, "the restored picture is the first one again but for the chest on the field (" +
      Math.round(hud * 100) + "% of the HUD, " + Math.round(whole * 100) + "% of the page the same)");

    // Every HUD label showing the same text as before the loss is drawn the same: its texture was
    // made again, not taken from the lost context. (The chest button is left out: the tutorial's
    // hand moved off it.)
    const labels = Object.keys(drawnDump.labels).filter((n) => n.indexOf("/") < 0 && drawnDump.labels[n] === backDump.labels[n]);
    const shares = [];
    for (const name of labels) {
      const at = await page.evaluate((t) => window.mergegame.locate(t), name);
      if (!at.error && at.width > 0 && at.height > 0 && at.y + at.height < VIEWPORT.height * 0.12) shares.push({ name, share: sameShareIn(drawn, back, at, VIEWPORT.deviceScaleFactor) });
    }
    const worst = shares.reduce((w, s) => (!w || s.share < w.share ? s : w), null);
    check(shares.length >= 4 && worst.share > 0.97, "the " + shares.length + " unchanged HUD labels are drawn as before the loss (the least alike, " +
      (worst ? worst.name + ", " + (worst.share * 100).toFixed(1) + "% the same)" : "none)"));

    // ---- and answers a real touch on the field, and draws what it did ----
    const box = elements(played).find((c) => c.e.box);
    if (!box) throw new Error("no chest on the field to open");
    const r = await page.evaluate((t) => window.mergegame.locate(t), "cell:" + box.x + "," + box.y);
    if (r.error) throw new Error("locate the chest: " + r.error);
    await page.touchscreen.tap(r.x + r.width / 2, r.y + r.height / 2);
    await frames(page, 10);
    await run(page, [{ wait: 1.5 }]);
    await frames(page, 10);
    const touched = await dump(page, "after_touch");
    const opened = touched.field[box.y][box.x].element;
    check(opened && !opened.box, "a real touch on the chest after the restore opens it into an element");
    const afterTouch = picture(await page.screenshot({ path: path.join(shots, "context_touched.png") }));
    const changed = 1 - sameShare(back, afterTouch, 0, 1);
    check(changed > 0.0005, "the frame after the touch is drawn anew (" + (changed * 100).toFixed(2) + "% of the page changed)");

    // ---- a second loss leaves no more GL names alive than the first ----
    if (check(namesBefore !== null, "the page's GL name tables are there to count")) {
      const namesOnce = await liveNames(page);
      check(await loseContext(page), "the context is lost a second time");
      await frames(page, 10);
      await restoreContext(page);
      const namesTwice = await liveNames(page);
      const again = picture(await page.screenshot({ path: path.join(shots, "context_restored_twice.png") }));
      const as = stats(again);
      check(as.colours > 50 && as.share > 0.2 && sameShare(afterTouch, again, 0, 1) > 0.85,
        "the second restore draws the page again (" + as.colours + " colours)");
      check(namesTwice.textures <= namesOnce.textures && namesTwice.buffers <= namesOnce.buffers &&
        namesTwice.programs <= namesOnce.programs,
        "a loss keeps no names of the lost context (textures " + namesBefore.textures + ", " + namesOnce.textures + ", " +
        namesTwice.textures + "; buffers " + namesTwice.buffers + "; programs " + namesTwice.programs + ")");
    }
    check((await errorLine(page)) === "", "no error line at the end");
    await page.close();
  } finally {
    await browser.close();
    server.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
}

kit.finish(main, tally);
