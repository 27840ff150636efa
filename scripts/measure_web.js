// Figures of two builds of the browser edition side by side, in one run on this machine
// (bench/web_measure.sh builds them and calls this):
//
//   node scripts/measure_web.js --base DIR --base-server FILE --base-path PATH
//                               --new DIR --new-path PATH [--loads N] [--lighthouse-runs N]
//
// For each build, served by its own scripts/serve_web.js (FILE for the base): the first visit's
// transfer (bytes on the wire, counted at the server, headers included, and the page's own
// count from the DevTools protocol's Network.loadingFinished), the time from navigation to the
// first drawn game frame over N fresh visits and N return visits (alternating the builds, so
// both see the same machine; as medians and new/base ratios, timing being noisy), for the new
// build the offline reload's first frame; then Lighthouse 12.2.3 (mobile preset, simulated
// throttling, Debian's Chromium), N runs of performance alone and N of the three categories
// together: performance, accessibility and best-practices scores (medians, and each run's),
// the simulated metrics, the total byte weight and the audits that failed.
"use strict";
const fs = require("fs");
const os = require("os");
const path = require("path");
const { spawn } = require("child_process");

const root = path.resolve(__dirname, "..");
const kit = require(path.join(root, "tests/web/page_kit"));
const tools = path.join(root, "web/tools/node_modules");
const puppeteer = require(path.join(tools, "puppeteer-core"));
const VIEWPORT = { width: 390, height: 844, deviceScaleFactor: 2, isMobile: true, hasTouch: true };

function options(argv) {
  const o = { loads: 5, lighthouseRuns: 5 };
  for (let i = 0; i < argv.length; i += 2) {
    const k = argv[i].replace(/^--/, "").replace(/-(\w)/g, (_, c) => c.toUpperCase());
    o[k] = argv[i + 1];
  }
  for (const k of ["base", "baseServer", "basePath", "new", "newPath"]) {
    if (!o[k]) throw new Error("measure_web: --" + k.replace(/[A-Z]/g, (c) => "-" + c.toLowerCase()) + " is missing");
  }
  o.loads = Number(o.loads);
  o.lighthouseRuns = Number(o.lighthouseRuns);
  return o;
}

// A server of dir by the given serve_web.js, with a count of the bytes it wrote.
async function start(serverFile, dir) {
  const { serve } = require(serverFile);
  const server = await serve(dir, 0, "127.0.0.1");
  let closed = 0;
  const open = new Set();
  server.on("connection", (s) => {
    open.add(s);
    s.on("close", () => { closed += s.bytesWritten; open.delete(s); });
  });
  server.sent = () => closed + Array.from(open).reduce((n, s) => n + s.bytesWritten, 0);
  server.base = "http://127.0.0.1:" + server.address().port;
  return server;
}

const median = (xs) => {
  const s = xs.slice().sort((a, b) => a - b);
  return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
};
const sleep = (ms) => new Promise((done) => setTimeout(done, ms));

// The worker's install, when the page has one, is part of the first visit.
async function settled(page) {
  await page.evaluate(async () => {
    if (window.mergegame.offline) await window.mergegame.offline;
    if (window.mergegame.worker && navigator.serviceWorker) await navigator.serviceWorker.ready;
  });
  await sleep(1500);
}

async function firstVisit(browser, server, url) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport(VIEWPORT);
  const cdp = await page.createCDPSession();
  await cdp.send("Network.enable");
  let pageBytes = 0;
  const files = {};
  cdp.on("Network.responseReceived", (e) => { files[e.requestId] = e.response.url; });
  cdp.on("Network.loadingFinished", (e) => {
    if (files[e.requestId] && !files[e.requestId].startsWith("data:")) pageBytes += e.encodedDataLength;
  });
  const before = server.sent();
  await page.goto(url, { waitUntil: "load" });
  await kit.ready(page);
  const frame = await page.evaluate(() => window.mergegame.firstFrameMs);
  await settled(page);
  const wire = server.sent() - before;
  // A return visit in the same browser: revalidations, or the worker's cache.
  const again = await context.newPage();
  await again.setViewport(VIEWPORT);
  await again.goto(url, { waitUntil: "load" });
  await kit.ready(again);
  const returnFrame = await again.evaluate(() => window.mergegame.firstFrameMs);
  // And with no network, where a worker serves the page.
  let offlineFrame = null;
  const hasWorker = await again.evaluate(() => !!navigator.serviceWorker.controller);
  await again.close();
  if (hasWorker) {
    const off = await context.newPage();
    await off.setViewport(VIEWPORT);
    await off.setOfflineMode(true);
    await off.goto(url, { waitUntil: "load" });
    await kit.ready(off);
    offlineFrame = await off.evaluate(() => window.mergegame.firstFrameMs);
    await off.close();
  }
  await context.close();
  return { wire, pageBytes, frame, returnFrame, offlineFrame };
}

// Lighthouse in a process of its own; awaited, not run synchronously: the servers it loads from
// live in this process and must go on answering.
function runLighthouse(args, env) {
  return new Promise((resolve) => {
    const child = spawn(process.execPath, args, { env, stdio: ["ignore", "ignore", "pipe"] });
    let stderr = "";
    child.stderr.on("data", (d) => { stderr = (stderr + d).slice(-4000); });
    child.on("close", (status) => resolve({ status, stderr }));
  });
}

async function lighthouse(url, runs, categories) {
  const cli = path.join(tools, "lighthouse/cli/index.js");
  const flags = ["--headless=new", "--use-gl=angle", "--use-angle=swiftshader-webgl", "--enable-unsafe-swiftshader",
    "--disable-background-networking", "--disable-component-update", "--no-first-run"];
  if (process.getuid && process.getuid() === 0) flags.push("--no-sandbox");
  const out = [];
  for (let i = 0; i < runs; i++) {
    const file = path.join(os.tmpdir(), "mergegame-lighthouse-" + process.pid + "-" + i + ".json");
    const r = await runLighthouse([cli, url, "--quiet", "--form-factor=mobile",
      "--only-categories=" + categories.join(","), "--output=json", "--output-path=" + file,
      "--chrome-flags=" + flags.join(" ")], { ...process.env, CHROME_PATH: kit.CHROMIUM });
    if (r.status !== 0 || !fs.existsSync(file)) throw new Error("lighthouse failed: " + (r.stderr || "").slice(-2000));
    const report = JSON.parse(fs.readFileSync(file, "utf8"));
    fs.rmSync(file, { force: true });
    const a = report.audits;
    const failing = [];
    const score = (c) => (report.categories[c] ? report.categories[c].score * 100 : NaN);
    for (const c of ["accessibility", "best-practices"].filter((k) => report.categories[k])) {
      for (const ref of report.categories[c].auditRefs) {
        const audit = a[ref.id];
        if (ref.weight > 0 && audit.score !== null && audit.score < 1) failing.push(c + ": " + ref.id);
      }
    }
    out.push({
      performance: score("performance"),
      accessibility: score("accessibility"),
      bestPractices: score("best-practices"),
      fcp: a["first-contentful-paint"].numericValue,
      lcp: a["largest-contentful-paint"].numericValue,
      tbt: a["total-blocking-time"].numericValue,
      si: a["speed-index"].numericValue,
      cls: a["cumulative-layout-shift"].numericValue,
      bytes: a["total-byte-weight"].numericValue,
      failing,
    });
  }
  const m = (k) => median(out.map((x) => x[k]));
  return {
    performance: m("performance"), accessibility: m("accessibility"), bestPractices: m("bestPractices"),
    fcp: m("fcp"), lcp: m("lcp"), tbt: m("tbt"), si: m("si"), cls: m("cls"), bytes: m("bytes"),
    all: out.map((x) => x.performance), failing: Array.from(new Set(out.flatMap((x) => x.failing))),
  };
}

const mib = (b) => (b / 1048576).toFixed(2) + " MiB";
const ms = (t) => (t === null || t === undefined ? "-" : Math.round(t) + " ms");

async function main() {
  const o = options(process.argv.slice(2));
  const builds = [
    { name: "base", server: await start(path.resolve(o.baseServer), o.base), path: o.basePath },
    { name: "new", server: await start(path.join(root, "scripts/serve_web.js"), o.new), path: o.newPath },
  ];
  for (const b of builds) {
    b.url = b.server.base + b.path;
    b.visits = [];
  }
  const browser = await kit.launch(puppeteer);
  try {
    for (let i = 0; i < o.loads; i++) {
      for (const b of (i % 2 ? builds.slice().reverse() : builds)) b.visits.push(await firstVisit(browser, b.server, b.url));
    }
  } finally {
    await browser.close();
  }
  // Performance on its own, then the three categories in one run. The score rests mostly on
  // the total blocking time, that is on how long the game's start and its frames hold the main
  // thread here (SwiftShader draws WebGL on the same cores), which moves a lot from run to run:
  // every run's score is printed beside the medians.
  for (const b of builds) {
    b.lighthouse = await lighthouse(b.url, o.lighthouseRuns, ["performance"]);
    b.together = await lighthouse(b.url, o.lighthouseRuns, ["performance", "accessibility", "best-practices"]);
  }
  for (const b of builds) b.server.close();

  const [base, next] = builds;
  const v = (b, k) => median(b.visits.map((x) => x[k]));
  const rows = [
    ["address", base.url, next.url, ""],
    ["first visit on the wire (server)", mib(v(base, "wire")), mib(v(next, "wire")), (v(next, "wire") / v(base, "wire")).toFixed(2)],
    ["first visit, page's count (CDP)", mib(v(base, "pageBytes")), mib(v(next, "pageBytes")), (v(next, "pageBytes") / v(base, "pageBytes")).toFixed(2)],
    ["first frame, first visit (median of " + o.loads + ")", ms(v(base, "frame")), ms(v(next, "frame")), (v(next, "frame") / v(base, "frame")).toFixed(2)],
    ["first frame, return visit", ms(v(base, "returnFrame")), ms(v(next, "returnFrame")), (v(next, "returnFrame") / v(base, "returnFrame")).toFixed(2)],
    ["first frame, offline reload", "-", ms(next.visits[0].offlineFrame === null ? null : v(next, "offlineFrame")), ""],
    ["Lighthouse performance alone (median of " + o.lighthouseRuns + ")", base.lighthouse.performance.toFixed(0) + " " + JSON.stringify(base.lighthouse.all),
      next.lighthouse.performance.toFixed(0) + " " + JSON.stringify(next.lighthouse.all), ""],
    ["  FCP / LCP (simulated)", ms(base.lighthouse.fcp) + " / " + ms(base.lighthouse.lcp), ms(next.lighthouse.fcp) + " / " + ms(next.lighthouse.lcp), ""],
    ["  TBT / Speed Index (simulated)", ms(base.lighthouse.tbt) + " / " + ms(base.lighthouse.si), ms(next.lighthouse.tbt) + " / " + ms(next.lighthouse.si), ""],
    ["  CLS", base.lighthouse.cls.toFixed(3), next.lighthouse.cls.toFixed(3), ""],
    ["  total byte weight", mib(base.lighthouse.bytes), mib(next.lighthouse.bytes), (next.lighthouse.bytes / base.lighthouse.bytes).toFixed(2)],
    ["Lighthouse accessibility", base.together.accessibility.toFixed(0), next.together.accessibility.toFixed(0), ""],
    ["Lighthouse best practices", base.together.bestPractices.toFixed(0), next.together.bestPractices.toFixed(0), ""],
    ["Lighthouse performance, run with those two", base.together.performance.toFixed(0) + " " + JSON.stringify(base.together.all),
      next.together.performance.toFixed(0) + " " + JSON.stringify(next.together.all), ""],
    ["  its TBT", ms(base.together.tbt), ms(next.together.tbt), ""],
    ["  failing a11y/best-practice audits", base.together.failing.join(", ") || "none", next.together.failing.join(", ") || "none", ""],
  ];
  const w = [0, 0, 0];
  for (const r of rows) for (let i = 0; i < 3; i++) w[i] = Math.max(w[i], String(r[i]).length);
  console.log("measure: " + "".padEnd(w[0]) + "  " + "base".padEnd(w[1]) + "  " + "new".padEnd(w[2]) + "  new/base");
  for (const r of rows) console.log("measure: " + String(r[0]).padEnd(w[0]) + "  " + String(r[1]).padEnd(w[1]) + "  " + String(r[2]).padEnd(w[2]) + "  " + r[3]);
}

main().catch((e) => {
  console.error(e.stack || e.message);
  process.exit(1);
});
