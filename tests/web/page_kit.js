// What the browser tests share: the tally of their checks with the page's console lines, the
// page's hook (window.mergegame.run and its dump), waiting for the first drawn frame and for
// animation frames, and the end of a run ("N passed, M failed", the console on a failure).
"use strict";
const path = require("path");

const root = path.resolve(__dirname, "../..");
const CHROMIUM = process.env.CHROMIUM || "/usr/bin/chromium";

function tally() {
  const t = { passed: 0, failed: 0, consoleLines: [] };
  t.check = (ok, what) => {
    if (ok) t.passed++;
    else t.failed++;
    console.log((ok ? "ok   " : "FAIL ") + what);
    return ok;
  };
  // Keeps what the page writes to its console, for the report of a failure.
  t.listen = (page) => {
    page.on("console", (m) => t.consoleLines.push("[" + m.type() + "] " + m.text()));
    page.on("pageerror", (e) => t.consoleLines.push("[pageerror] " + e.message));
  };
  return t;
}

async function ready(page) {
  await page.waitForFunction("window.mergegame && (window.mergegame.firstFrameMs !== null || window.mergegame.error)", { timeout: 30000 });
  const error = await page.evaluate(() => window.mergegame.error);
  if (error) throw new Error("the page failed: " + error);
}

// The driver's steps through the page's hook; the dump lines it printed, parsed.
async function run(page, steps) {
  const out = await page.evaluate((s) => {
    try {
      return { output: window.mergegame.run(s) };
    } catch (e) {
      return { error: e.message, output: e.output };
    }
  }, JSON.stringify(steps));
  if (out.error) throw new Error("script: " + out.error);
  return out.output.split("\n").filter((l) => l).map((l) => JSON.parse(l));
}

async function dump(page, tag) {
  return (await run(page, [{ dump: tag }]))[0];
}

async function frames(page, count) {
  await page.evaluate((wanted) => new Promise((done) => {
    let n = 0;
    const next = () => (++n >= wanted ? done() : requestAnimationFrame(next));
    requestAnimationFrame(next);
  }), count);
}

// The elements standing on a dump's field, with their cells.
function elements(d) {
  const out = [];
  d.field.forEach((row, y) => row.forEach((cell, x) => {
    if (cell && cell.element) out.push({ x, y, e: cell.element });
  }));
  return out;
}

// Debian's headless Chromium as the tests drive it: WebGL through SwiftShader (no GPU here), no
// background traffic; profile (a folder) keeps the browser's storage across reloads when given.
function launch(puppeteer, profile) {
  const args = ["--use-gl=angle", "--use-angle=swiftshader-webgl", "--enable-unsafe-swiftshader",
    "--disable-background-networking", "--disable-component-update", "--no-first-run"];
  if (profile) args.push("--user-data-dir=" + profile);
  if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
  const options = { executablePath: CHROMIUM, headless: true, args };
  if (profile) options.userDataDir = profile;
  return puppeteer.launch(options);
}

// Runs main and ends the process with the tally: exit 0 only when every check passed.
function finish(main, t) {
  main().then(() => {
    if (t.failed) console.log(t.consoleLines.join("\n"));
    console.log(t.passed + " passed, " + t.failed + " failed");
    process.exit(t.failed ? 1 : 0);
  }, (e) => {
    console.log("FAIL " + e.message);
    console.log(e.stack);
    console.log("the page's console:\n" + t.consoleLines.join("\n"));
    console.log(t.passed + " passed, " + (t.failed + 1) + " failed");
    process.exit(1);
  });
}

module.exports = { root, CHROMIUM, tally, launch, ready, run, dump, frames, elements, finish };
