// The browser edition left alone, as bench/idle_cpu.sh --web measures it: each page folder is
// served on 127.0.0.1 and opened in a fresh headless Chromium (WebGL through SwiftShader) at
// 390 x 844 CSS pixels, device pixel ratio 2, on a stored full field (make_store.py, as the
// desktop's rows); after the warm-up the CPU time of the whole browser process tree is summed
// over the window. Counted without adding any work to the page (no animation frame of its own,
// no timer): the frames presented and their draw calls (WebGL draw calls, or the 2D surface's
// pictures) and the game's steps as the game counts them (mergegame_loop_counts); for a build
// that counts none of it, the frames that drew (a task that called a WebGL draw) and its draw
// calls; and the animation frames the page asked for.
//
//   node bench/idle/web_idle.js --page DIR[?QUERY] [--page DIR[?QUERY]]...
//                               [--scene 3x3|30x30|all] [--seconds S] [--warmup S] [--rounds N]
//                               [--header] [--by-process]
//
// Several pages are measured in turn for every scene (and every round), so the figures of
// several builds sit side by side in one run. Prints one line a measurement.
"use strict";
const fs = require("fs");
const os = require("os");
const path = require("path");
const { execFileSync } = require("child_process");

const root = path.resolve(__dirname, "../..");
const tools = path.join(root, "web/tools/node_modules");
const puppeteer = require(path.join(tools, "puppeteer-core"));
const { serve } = require(path.join(root, "scripts/serve_web.js"));
const kit = require(path.join(root, "tests/web/page_kit"));

const argv = process.argv.slice(2);
const pages = [];
let scenes = "all";
let seconds = 30;
let warmup = 14;
let rounds = 1;
let header = false;
let byProcess = false;
for (let i = 0; i < argv.length; i++) {
  const a = argv[i];
  if (a === "--page") pages.push(argv[++i]);
  else if (a === "--scene") scenes = argv[++i];
  else if (a === "--seconds") seconds = Number(argv[++i]);
  else if (a === "--warmup") warmup = Number(argv[++i]);
  else if (a === "--rounds") rounds = Number(argv[++i]);
  else if (a === "--header") header = true;
  else if (a === "--by-process") byProcess = true;
  else {
    console.error("web_idle: unknown option " + a);
    process.exit(2);
  }
}
if (!pages.length) pages.push(path.join(root, "build/web"));
// A page may carry its own query: DIR?picture=framebuffer.
const folderOf = (p) => p.split("?")[0];
const queryOf = (p) => (p.includes("?") ? "&" + p.split("?")[1] : "");
for (const p of pages) {
  if (!fs.existsSync(path.join(folderOf(p), "game.wasm"))) {
    console.error("web_idle: no page at " + p + " (scripts/build_web.sh makes build/web)");
    process.exit(2);
  }
}
const sceneList = scenes === "all" ? ["3x3", "30x30"] : scenes.split(",");
const VIEWPORT = { width: 390, height: 844, deviceScaleFactor: 2, isMobile: true, hasTouch: true };
const TICKS = Number(execFileSync("getconf", ["CLK_TCK"]).toString().trim()) || 100;
const sleep = (ms) => new Promise((done) => setTimeout(done, ms));

// CPU ticks of a process and all its descendants, by pid (a process gone meanwhile is missed).
function treeTicks(rootPid) {
  const parent = new Map();
  const ticks = new Map();
  for (const name of fs.readdirSync("/proc")) {
    if (!/^\d+$/.test(name)) continue;
    let stat;
    try {
      stat = fs.readFileSync("/proc/" + name + "/stat", "utf8");
    } catch (e) {
      continue;
    }
    // The command may hold spaces and parentheses: fields count from the last ")".
    const f = stat.slice(stat.lastIndexOf(")") + 2).split(" ");
    parent.set(Number(name), Number(f[1]));
    ticks.set(Number(name), Number(f[11]) + Number(f[12]));
  }
  const inTree = (pid) => {
    for (let p = pid, n = 0; p > 1 && n < 64; p = parent.get(p), n++) if (p === rootPid) return true;
    return false;
  };
  const out = new Map();
  for (const [pid, t] of ticks) if (inTree(pid)) out.set(pid, t);
  return out;
}

function ticksBetween(a, b) {
  let sum = 0;
  for (const [pid, t] of b) sum += t - (a.get(pid) || 0);
  return sum;
}

// The same split by Chromium's process kind (--type=gpu-process, renderer, ...; the browser).
function ticksByKind(a, b) {
  const out = {};
  for (const [pid, t] of b) {
    let kind = "browser";
    try {
      const m = /--type=([a-z-]+)/.exec(fs.readFileSync("/proc/" + pid + "/cmdline", "utf8"));
      if (m) kind = m[1];
    } catch (e) {
      kind = "gone";
    }
    out[kind] = (out[kind] || 0) + t - (a.get(pid) || 0);
  }
  return out;
}

// Runs in the page before its scripts: seeds the store once, and counts without adding work.
function pageCounters(storeText) {
  if (!sessionStorage.getItem("seeded")) {
    localStorage.setItem("mergegame.lumenta.progress", storeText);
    sessionStorage.setItem("seeded", "1");
  }
  const c = (window.__idle = { frames: 0, draws: 0, rafs: 0 });
  let inFrame = false;
  const counted = () => {
    c.draws++;
    if (!inFrame) {
      inFrame = true;
      c.frames++;
      queueMicrotask(() => { inFrame = false; });
    }
  };
  for (const proto of [WebGLRenderingContext.prototype, window.WebGL2RenderingContext && WebGL2RenderingContext.prototype]) {
    if (!proto) continue;
    for (const name of ["drawArrays", "drawElements", "drawArraysInstanced", "drawElementsInstanced"]) {
      const real = proto[name];
      if (!real) continue;
      proto[name] = function () { counted(); return real.apply(this, arguments); };
    }
  }
  const angle = WebGLRenderingContext.prototype.getExtension;
  WebGLRenderingContext.prototype.getExtension = function (name) {
    const ext = angle.apply(this, arguments);
    if (ext && name === "ANGLE_instanced_arrays" && !ext.__counted) {
      for (const m of ["drawArraysInstancedANGLE", "drawElementsInstancedANGLE"]) {
        const real = ext[m];
        ext[m] = function () { counted(); return real.apply(ext, arguments); };
      }
      ext.__counted = true;
    }
    return ext;
  };
  const raf = window.requestAnimationFrame;
  window.requestAnimationFrame = function (f) { c.rafs++; return raf.call(window, f); };
}

async function measureOne(pageSpec, scene) {
  const pageDir = folderOf(pageSpec);
  const side = Number(scene.split("x")[0]);
  const values = JSON.parse(execFileSync("python3", [path.join(__dirname, "make_store.py"), String(side)]).toString());
  const storeText = JSON.stringify({ format: "mergegame-store", version: 1, values });
  const server = await serve(pageDir, 0, "127.0.0.1");
  const base = "http://127.0.0.1:" + server.address().port + "/";
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "mergegame-idle-"));
  const browser = await kit.launch(puppeteer, profile);
  try {
    const page = await browser.newPage();
    await page.setViewport(VIEWPORT);
    await page.evaluateOnNewDocument(pageCounters, storeText);
    await page.goto(base + "?scene=1" + queryOf(pageSpec), { waitUntil: "load" });
    await kit.ready(page);
    await sleep(warmup * 1000);
    const loop = () => page.evaluate(() => {
      const own = typeof Module !== "undefined" && Module._mergegame_loop_counts && Module.mergegameGame
        ? JSON.parse(Module.ccall("mergegame_loop_counts", "string", ["number"], [Module.mergegameGame])) : null;
      return Object.assign({}, window.__idle, { own });
    });
    const pid = browser.process().pid;
    const c0 = await loop();
    const t0 = treeTicks(pid);
    const w0 = process.hrtime.bigint();
    await sleep(seconds * 1000);
    const t1 = treeTicks(pid);
    const w1 = process.hrtime.bigint();
    const c1 = await loop();
    const wall = Number(w1 - w0) / 1e9;
    // Frames and their draw calls as the game counts them (WebGL draw calls, or the 2D
    // surface's pictures); a build that counts nothing by those in the page.
    const own = c0.own && c1.own;
    const frames = own ? c1.own.presented - c0.own.presented : c1.frames - c0.frames;
    const calls = own ? c1.own.drawCallsTotal - c0.own.drawCallsTotal : c1.draws - c0.draws;
    const r = {
      cpu: (100 * ticksBetween(t0, t1)) / TICKS / wall,
      fps: frames / wall,
      drawsPerFrame: frames ? calls / frames : 0,
      rafs: (c1.rafs - c0.rafs) / wall,
      steps: own ? (c1.own.steps - c0.own.steps) / wall : NaN,
      surface: own ? c1.own.surface : "webgl",
      kinds: byProcess ? Object.entries(ticksByKind(t0, t1)).map(([k, v]) => k + " " + ((100 * v) / TICKS / wall).toFixed(1)).join(", ") : "",
    };
    await page.close();
    return r;
  } finally {
    await browser.close();
    server.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
}

async function main() {
  const row = (cols) => console.log(cols.map((c, i) => (i < 3 ? String(c).padEnd(9) : String(c).padStart(9))).join(" ").trimEnd());
  if (header) row(["scene", "surface", "build", "cpu_%", "fps", "calls/f", "rAF/s", "steps/s", "  page"]);
  for (let round = 0; round < rounds; round++) {
    for (const scene of sceneList) {
      for (let b = 0; b < pages.length; b++) {
        const r = await measureOne(pages[b], scene);
        row([scene, r.surface, b, r.cpu.toFixed(1), r.fps.toFixed(1), r.drawsPerFrame.toFixed(1), r.rafs.toFixed(1),
          Number.isNaN(r.steps) ? "-" : r.steps.toFixed(1), "  " + pages[b]]);
        if (r.kinds) console.log("          by process: " + r.kinds);
      }
    }
  }
}

main().then(() => process.exit(0), (e) => {
  console.error("web_idle: " + (e && e.stack ? e.stack : e));
  process.exit(1);
});
