// How frugally the browser edition draws and steps, in Debian's headless Chromium (puppeteer-core),
// on both of its surfaces (the 2D canvas the page picks where WebGL is a CPU rasteriser, as here,
// and WebGL, asked for with ?draw=webgl):
// - a still page runs no step but on the wake grid's idle cap and does no drawing at all (every
//   WebGL and 2D canvas call of the page is counted);
// - a hidden tab asks for no animation frame and runs no game step (the page's own
//   requestAnimationFrame is counted while the document says it is hidden);
// - a change redraws only its rectangles, and the picture kept by partial redraws is, pixel for
//   pixel, the same state drawn whole;
// - income over the same game time is the same on the wake grid as stepped on every frame, and
//   the game's time keeps up with real time;
// - a whole 30 x 30 frame is a handful of WebGL draw calls.
//
//   node tests/web/render_test.js
// Serves build/web on a free 127.0.0.1 port. Exit 0 and "N passed, 0 failed" when all is well;
// on a failure the page's console is printed.
"use strict";
const path = require("path");
const fs = require("fs");
const os = require("os");
const { execFileSync } = require("child_process");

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
const IDLE_CAP_S = 0.25; // engine::FramePacing::kIdleCap
const SURFACES = [
  { name: "canvas", query: "" },
  { name: "webgl", query: "&draw=webgl" },
];

const tally = kit.tally();
const { check } = tally;
const { ready, run, dump } = kit;
const sleep = (ms) => new Promise((done) => setTimeout(done, ms));

// A stored full field (bench/idle/make_store.py, as the idle figures use).
function fieldStore(side) {
  const values = JSON.parse(execFileSync("python3", [path.join(root, "bench/idle/make_store.py"), String(side)]).toString());
  return JSON.stringify({ format: "mergegame-store", version: 1, values });
}

// Runs in the page before its scripts: the store seeded once, and every drawing call and
// animation-frame request counted (those made while the document says it is hidden apart).
function instrument(storeText) {
  if (storeText && !sessionStorage.getItem("seeded")) {
    localStorage.setItem("mergegame.lumenta.progress", storeText);
    sessionStorage.setItem("seeded", "1");
  }
  const c = (window.__count = { webgl: 0, canvas2d: 0, rafs: 0, hiddenRafs: 0 });
  const wrap = (proto, key) => {
    for (const name of Object.getOwnPropertyNames(proto)) {
      const d = Object.getOwnPropertyDescriptor(proto, name);
      if (!d || typeof d.value !== "function" || name === "constructor") continue;
      const real = d.value;
      proto[name] = function () { c[key]++; return real.apply(this, arguments); };
    }
  };
  wrap(WebGLRenderingContext.prototype, "webgl");
  if (window.WebGL2RenderingContext) wrap(WebGL2RenderingContext.prototype, "webgl");
  // Only drawing and reading: a 2D context's state setters are not work.
  for (const name of ["drawImage", "fillRect", "clearRect", "putImageData", "getImageData", "fillText", "fill", "clip"]) {
    const real = CanvasRenderingContext2D.prototype[name];
    CanvasRenderingContext2D.prototype[name] = function () { c.canvas2d++; return real.apply(this, arguments); };
  }
  const raf = window.requestAnimationFrame;
  window.requestAnimationFrame = function (f) {
    c.rafs++;
    if (document.hidden) c.hiddenRafs++;
    return raf.call(window, f);
  };
}

async function open(context, base, query, store) {
  const page = await context.newPage();
  await page.setViewport(VIEWPORT);
  tally.listen(page);
  await page.evaluateOnNewDocument(instrument, store || null);
  await page.goto(base + "?" + query, { waitUntil: "load" });
  await ready(page);
  return page;
}

async function counts(page) {
  return page.evaluate(() => Object.assign(
    JSON.parse(Module.ccall("mergegame_loop_counts", "string", ["number"], [Module.mergegameGame])),
    { page: Object.assign({}, window.__count), now: performance.now() }));
}

// The kept picture brought up to date, then the same state drawn whole, in one go (no animation
// frame can step the game between them): what each draw did, and the pixels that differ. When
// any do, both pictures and their difference (x4) are written to the shots folder as
// NAME_kept.png, _whole, _diff.
async function keptAgainstWhole(page, name) {
  const r = await page.evaluate(() => {
    const read = (whole) => {
      const p = JSON.parse(Module.ccall("mergegame_picture", "string", ["number", "number"], [Module.mergegameGame, whole]));
      if (p.ok) p.bytes = HEAPU8.slice(p.pointer, p.pointer + p.width * p.height * 4);
      return p;
    };
    const kept = read(0);
    const whole = read(1);
    if (!kept.ok || !whole.ok) return { kept, whole };
    const a = kept.bytes, b = whole.bytes;
    let n = 0, most = 0;
    for (let i = 0; i < a.length; i += 4) {
      const d = Math.max(Math.abs(a[i] - b[i]), Math.abs(a[i + 1] - b[i + 1]), Math.abs(a[i + 2] - b[i + 2]));
      if (d > 0) {
        n++;
        most = Math.max(most, d);
      }
    }
    const pictures = n ? { a: Array.from(a), b: Array.from(b) } : null;
    delete kept.bytes;
    delete whole.bytes;
    return { kept, whole, n, most, pictures };
  });
  if (r.pictures) {
    const write = (bytes, suffix) => {
      const png = new PNG({ width: r.whole.width, height: r.whole.height });
      png.data = Buffer.from(bytes.map((v, i) => (i % 4 === 3 ? 255 : v)));
      fs.writeFileSync(path.join(shots, name + "_" + suffix + ".png"), PNG.sync.write(png));
    };
    write(r.pictures.a, "kept");
    write(r.pictures.b, "whole");
    write(r.pictures.a.map((v, i) => Math.min(255, 4 * Math.abs(v - r.pictures.b[i]))), "diff");
    delete r.pictures;
  }
  return r;
}

async function stillPage(context, base, surface) {
  // The main menu holds still: nothing moves on it.
  const page = await open(context, base, "seed=1" + surface.query);
  await sleep(1500);
  const a = await counts(page);
  await sleep(3000);
  const b = await counts(page);
  const seconds = (b.now - a.now) / 1000;
  const steps = b.steps - a.steps;
  check(b.surface.startsWith(surface.name), surface.name + ": the page draws on its " + surface.name + " surface (" + b.surface + ")");
  check(steps <= Math.ceil(seconds / IDLE_CAP_S) + 1,
    surface.name + ": a still page steps only on the idle cap (" + steps + " steps in " + seconds.toFixed(1) + " s)");
  check(b.presented === a.presented && b.page.webgl === a.page.webgl && b.page.canvas2d === a.page.canvas2d,
    surface.name + ": a still page draws nothing (" + (b.presented - a.presented) + " frames, " + (b.page.webgl - a.page.webgl) +
    " WebGL and " + (b.page.canvas2d - a.page.canvas2d) + " 2D calls)");
  // A frame that comes before the step is due returns at once (no step, no drawing); the timer
  // that sleeps to the next step makes those rare.
  check(b.idle - a.idle <= 1 && b.requests - a.requests <= steps + 1,
    surface.name + ": it asks for an animation frame only for a step (" + (b.requests - a.requests) + " asked, " +
    (b.idle - a.idle) + " came before anything was due)");
  await page.close();
}

async function hiddenTab(context, base, surface, store) {
  const page = await open(context, base, "scene=1" + surface.query, store);
  await sleep(1500);
  const before = await counts(page);
  check(before.steps > 0 && before.page.rafs > 0, surface.name + ": the game runs before the tab is hidden (" + before.steps + " steps)");
  const setHidden = (hidden) => page.evaluate((h) => {
    Object.defineProperty(document, "hidden", { configurable: true, get: () => h });
    Object.defineProperty(document, "visibilityState", { configurable: true, get: () => (h ? "hidden" : "visible") });
    document.dispatchEvent(new Event("visibilitychange"));
  }, hidden);
  await setHidden(true);
  const hidden0 = await counts(page);
  await sleep(2000);
  const hidden1 = await counts(page);
  check(hidden1.page.hiddenRafs === 0 && hidden1.hiddenRequests === 0,
    surface.name + ": a hidden tab asks for no animation frame (" + hidden1.page.hiddenRafs + " counted by the page, " + hidden1.hiddenRequests + " by the game)");
  check(hidden1.steps === hidden0.steps && hidden1.hiddenSteps === 0 && hidden1.presented === hidden0.presented,
    surface.name + ": a hidden tab runs no game step and draws nothing (" + (hidden1.steps - hidden0.steps) + " steps)");
  await setHidden(false);
  await sleep(600);
  const shown = await counts(page);
  check(shown.steps > hidden1.steps, surface.name + ": shown again, the game steps again (" + (shown.steps - hidden1.steps) + " steps)");
  await page.close();
}

async function partialRedraw(context, base, surface, store) {
  const page = await open(context, base, "scene=1" + surface.query, store);
  // Frames drawn on their own (the water's tiles, the payouts' pop-ups) before anything is read.
  await sleep(3000);
  const c = await counts(page);
  const screen = VIEWPORT.width * VIEWPORT.height * VIEWPORT.deviceScaleFactor ** 2;
  check(c.partial > 0 && c.partial >= c.presented - 3,
    surface.name + ": frames after the first are drawn in part (" + c.partial + " of " + c.presented + ")");
  // A change by a script (a chest out of the button), drawn over the kept picture, then the same
  // state drawn whole: the same pixels.
  for (const [what, steps] of [["the frames of the page's own", []], ["a chest tapped out", [{ tap: "ChestButton" }, { frames: 2 }]]]) {
    const before = await counts(page);
    if (steps.length) await run(page, steps);
    const r = await keptAgainstWhole(page, surface.name + "_" + (steps.length ? "chest" : "own"));
    const kept = r.kept;
    // WebGL must match to the bit. Chromium's 2D canvas may resample a scaled picture one level
    // apart when a clip region is set (seen on the chest button's swelling cell mark), so there a
    // pixel may differ by one level; a region left stale differs by far more.
    const tolerance = surface.name === "canvas" ? 1 : 0;
    check(r.kept.ok && r.whole.ok && r.most <= tolerance,
      surface.name + ": after " + what + ", the kept picture is the state drawn whole (" + r.n + " pixels differ, most by " + r.most + ")");
    if (steps.length) {
      // Drawn by the page's next frame or by the picture's call, whichever came first: in part.
      check(kept.presented > before.presented && kept.partial - before.partial === kept.presented - before.presented,
        surface.name + ": " + what + " is drawn in part (" + (kept.partial - before.partial) + " of " + (kept.presented - before.presented) + " frames)");
      check(kept.redrawnPixels > 0 && kept.redrawnPixels < screen * 0.35,
        surface.name + ": the last of them redrew " + kept.regions + " rectangles, " + Math.round(100 * kept.redrawnPixels / screen) + "% of the canvas");
    }
  }
  await page.close();
}

async function incomeOnTheGrid(browser, base, store) {
  // Two players alike, each in a browser context of its own (its own storage): one stepped on
  // the wake grid, one on every animation frame. At the same game time, past three payouts and
  // before the fourth (5 s apart, columns a third of a period apart), both hold the same.
  const pages = [];
  for (const query of ["scene=1", "scene=1&wake=every-frame"]) {
    const context = await browser.createBrowserContext();
    pages.push({ context, page: await open(context, base, query, store), query });
  }
  const readings = [];
  for (const p of pages) {
    const first = await counts(p.page);
    let c = first;
    while (c.gameTime < 16.2) {
      await sleep(100);
      c = await counts(p.page);
    }
    const d = await dump(p.page, "income");
    readings.push({ query: p.query, c, d, first });
  }
  const [grid, every] = readings;
  check(grid.c.gameTime < 19.5 && every.c.gameTime < 19.5, "both players are read between the third and the fourth payout (" +
    grid.c.gameTime.toFixed(2) + " s and " + every.c.gameTime.toFixed(2) + " s of game time)");
  check(grid.d.balances.Inanimate === every.d.balances.Inanimate && grid.d.balances.Life === every.d.balances.Life &&
    grid.d.balances.Inanimate > 123456,
    "income is the same on the wake grid as on every frame (" + grid.d.balances.Inanimate + " / " + grid.d.balances.Life + " and " +
    every.d.balances.Inanimate + " / " + every.d.balances.Life + ")");
  // The game's time against the page's clock over the same stretch: steps carry the real time.
  const game = grid.c.gameTime - grid.first.gameTime;
  const wall = (grid.c.now - grid.first.now) / 1000;
  check(Math.abs(game - wall) < 0.3 && grid.c.steps < every.c.steps * 0.6,
    "on the grid the game's time keeps up with the page's clock (" + game.toFixed(2) + " s in " + wall.toFixed(2) + " s) in fewer steps (" +
    grid.c.steps + " against " + every.c.steps + ")");
  for (const p of pages) await p.context.close();
}

async function bigFieldDrawCalls(context, base) {
  const page = await open(context, base, "scene=1&draw=webgl", fieldStore(30));
  await sleep(2500);
  const a = await counts(page);
  await sleep(4000);
  const b = await counts(page);
  const whole = (await keptAgainstWhole(page, "webgl_30x30")).whole;
  const frames = b.presented - a.presented;
  const perFrame = frames ? (b.drawCallsTotal - a.drawCallsTotal) / frames : 0;
  console.log("measure: 30 x 30 on WebGL: a whole frame " + whole.drawCalls + " draw call(s); " + frames + " frames in 4 s, " +
    perFrame.toFixed(1) + " draw calls a frame on average, " + b.drawn + " items in the last");
  check(whole.ok && whole.drawCalls <= 2, "a whole 30 x 30 frame is at most two WebGL draw calls (" + whole.drawCalls + ")");
  check(frames > 0 && perFrame <= 12, "a 30 x 30 frame averages a handful of draw calls (" + perFrame.toFixed(1) + ")");
  await page.close();
}

async function main() {
  if (!fs.existsSync(path.join(pageDir, "game.wasm"))) throw new Error("build/web has no game.wasm: run scripts/build_web.sh");
  fs.mkdirSync(shots, { recursive: true });
  const server = await serve(pageDir, 0, "127.0.0.1");
  const base = "http://127.0.0.1:" + server.address().port + "/";
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "mergegame-render-"));
  const browser = await kit.launch(puppeteer, profile);
  const store = fieldStore(3);
  const start = Date.now();
  try {
    for (const surface of SURFACES) {
      const context = await browser.createBrowserContext();
      await stillPage(context, base, surface);
      await hiddenTab(context, base, surface, store);
      await partialRedraw(context, base, surface, store);
      await context.close();
    }
    await incomeOnTheGrid(browser, base, store);
    const context = await browser.createBrowserContext();
    await bigFieldDrawCalls(context, base);
    await context.close();
    console.log("render test took " + ((Date.now() - start) / 1000).toFixed(1) + " s");
  } finally {
    await browser.close();
    server.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
}

kit.finish(main, tally);
