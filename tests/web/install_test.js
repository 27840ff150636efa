// Each edition as an installed app, in Debian's headless Chromium (puppeteer-core, one profile
// kept on disk as a phone keeps its browser's):
//
// - /lumenta/ and /brimvale/ each register their worker, scoped to their folder, and have nothing
//   that stops an install (Page.getInstallabilityErrors is empty; the manifest's name, scope,
//   start address, display and icons are the edition's, its icons the sizes they claim);
// - after the first visit the network is gone (the page offline and the server stopped) and a
//   reload plays the game from the worker's cache with its progress, in both editions;
// - a second build (a changed file, the workers sealed again: a new hash) installs beside the
//   running one without touching it, and replaces it at the next launch: the new files play, the
//   edition's old cache is deleted, the other edition's is left alone, the progress is kept;
// - the page says whether the browser agreed to keep its storage.
//
//   node tests/web/install_test.js
// Copies build/web to a scratch folder (the second build is made there) and serves it on a
// 127.0.0.1 port. Prints the offline reload's time to the first frame and the precache's size as
// "measure:" lines. Exit 0 and "N passed, 0 failed" when all is well.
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

const built = path.join(root, "build/web");
const VIEWPORT = { width: 390, height: 844, deviceScaleFactor: 2, isMobile: true, hasTouch: true };
const EDITIONS = [{ name: "lumenta", title: "Lumenta" }, { name: "brimvale", title: "Brimvale" }];

const tally = kit.tally();
const { check } = tally;
const { ready, run, dump } = kit;

const sleep = (ms) => new Promise((done) => setTimeout(done, ms));

async function waitFor(what, test, ms) {
  const until = Date.now() + ms;
  for (;;) {
    const value = await test();
    if (value) return value;
    if (Date.now() > until) throw new Error("gave up waiting for " + what);
    await sleep(100);
  }
}

// The server of the scratch folder, on one port for the whole test (an origin is host and port:
// a new port would be a new site with nothing installed). stop() cuts every connection.
async function siteServer(dir) {
  let server = await serve(dir, 0, "127.0.0.1");
  const port = server.address().port;
  let before = 0; // bytes sent by the servers stopped so far
  return {
    port,
    sent: () => before + (server ? server.bytesSent() : 0),
    base: "http://127.0.0.1:" + port + "/",
    stop: async () => {
      before += server.bytesSent();
      server.closeAllConnections();
      await new Promise((done) => server.close(done));
      server = null;
    },
    start: async () => { server = await serve(dir, port, "127.0.0.1"); },
    close: () => { if (server) { server.closeAllConnections(); server.close(); } },
  };
}

async function open(browser, url) {
  const page = await browser.newPage();
  await page.setViewport(VIEWPORT);
  tally.listen(page);
  await page.goto(url, { waitUntil: "load" });
  await ready(page);
  return page;
}

// The edition's caches and what the worker serving the page says of itself.
async function workerState(page) {
  return page.evaluate(async () => {
    const edition = window.mergegame.edition;
    const keys = (await caches.keys()).filter((k) => k.startsWith("mergegame-" + edition + "-"));
    const reg = await navigator.serviceWorker.getRegistration();
    let build = null;
    if (navigator.serviceWorker.controller) {
      build = await new Promise((done) => {
        const channel = new MessageChannel();
        channel.port1.onmessage = (e) => done(e.data);
        navigator.serviceWorker.controller.postMessage("mergegame-build", [channel.port2]);
        setTimeout(() => done(null), 3000);
      });
    }
    return {
      keys,
      allKeys: await caches.keys(),
      scope: reg ? reg.scope : null,
      waiting: !!(reg && reg.waiting),
      installing: !!(reg && reg.installing),
      controlled: !!navigator.serviceWorker.controller,
      build,
    };
  });
}

function pngSize(buffer) {
  const png = PNG.sync.read(buffer);
  return png.width + "x" + png.height;
}

async function installable(page, site, edition) {
  const cdp = await page.createCDPSession();
  const { installabilityErrors } = await cdp.send("Page.getInstallabilityErrors");
  check(installabilityErrors.length === 0, edition.name + ": nothing stops an install (Page.getInstallabilityErrors: " +
    JSON.stringify(installabilityErrors) + ")");
  const app = await cdp.send("Page.getAppManifest");
  const manifest = JSON.parse(app.data || "{}");
  const folder = site.base + edition.name + "/";
  check(app.errors.length === 0 && manifest.name === edition.title && manifest.short_name === edition.title &&
    new URL(manifest.scope, app.url).href === folder && new URL(manifest.start_url, app.url).href === folder &&
    ["fullscreen", "standalone"].includes(manifest.display) && manifest.orientation === "any" &&
    /^#[0-9a-f]{6}$/.test(manifest.theme_color) && /^#[0-9a-f]{6}$/.test(manifest.background_color),
  edition.name + ": its manifest is its own (" + JSON.stringify({ name: manifest.name, scope: manifest.scope, start: manifest.start_url,
    display: manifest.display, theme: manifest.theme_color, background: manifest.background_color, errors: app.errors }) + ")");
  const icons = [];
  for (const icon of manifest.icons) {
    const r = await page.evaluate(async (u) => {
      const res = await fetch(u);
      return { type: res.headers.get("content-type"), bytes: Array.from(new Uint8Array(await res.arrayBuffer())) };
    }, new URL(icon.src, app.url).href);
    icons.push({ claimed: icon.sizes, purpose: icon.purpose || "any", actual: pngSize(Buffer.from(r.bytes)), type: r.type });
  }
  const sizes = icons.map((i) => i.purpose + " " + i.actual).sort();
  check(icons.every((i) => i.claimed === i.actual && i.type === "image/png") &&
    ["any 192x192", "any 512x512", "maskable 512x512"].every((s) => sizes.includes(s)),
  edition.name + ": icons at 192 and 512 and a maskable one, each the size it claims (" + sizes.join(", ") + ")");
  await cdp.detach();
}

// The whole field and balances a reload must bring back.
const progressOf = (d) => JSON.stringify({ field: d.field, coins: d.balances.coins, tutorial: d.store.tutorial_complete, consent: d.store.GDRP });

async function main() {
  if (!fs.existsSync(path.join(built, "lumenta", "sw.js"))) throw new Error("build/web has no lumenta/sw.js: run scripts/build_web.sh");
  const scratch = fs.mkdtempSync(path.join(os.tmpdir(), "mergegame-install-"));
  const dir = path.join(scratch, "web");
  fs.cpSync(built, dir, { recursive: true });
  const profile = path.join(scratch, "profile");
  const site = await siteServer(dir);
  const browser = await kit.launch(puppeteer, profile);
  const kept = {};
  try {
    // ---- first visits: worker, installability, a little play ----
    for (const edition of EDITIONS) {
      const page = await open(browser, site.base + edition.name + "/?scene=1&seed=1");
      await page.evaluate(() => window.mergegame.offline);
      await waitFor(edition.name + "'s worker", () => page.evaluate(() => window.mergegame.worker === "ready"), 20000);
      const persisted = await page.evaluate(() => ({ hook: window.mergegame.storagePersisted, module: Module.mergegameStoragePersisted() }));
      check((persisted.hook === true && persisted.module === 1) || (persisted.hook === false && persisted.module === 0),
        edition.name + ": the page says whether the browser keeps its storage (" + JSON.stringify(persisted) + ")");
      await installable(page, site, edition);
      let d = (await run(page, [{ tap: "MessageBoxGDRP/Close" }, { wait: 0.5 },
        { tap: "ChestButton" }, { tap: "ChestButton" }, { tap: "ChestButton" }, { wait: 2 }, { dump: "played" }])).pop();
      const state = await workerState(page);
      check(state.keys.length === 1 && state.scope === site.base + edition.name + "/",
        edition.name + ": one cache of its own (" + state.keys.join(", ") + "), worker scoped to " + state.scope);
      await page.close({ runBeforeUnload: true });
      kept[edition.name] = { cache: state.keys[0] };
      // Back once more while online: the page is now the worker's.
      const again = await open(browser, site.base + edition.name + "/?scene=1&seed=2");
      d = await dump(again, "again");
      const s2 = await workerState(again);
      check(s2.controlled && s2.build && s2.build.cache === kept[edition.name].cache,
        edition.name + ": the second visit is served by its worker (" + JSON.stringify(s2.build) + ")");
      kept[edition.name].progress = progressOf(d);
      kept[edition.name].precache = s2.build && s2.build.bytes;
      kept[edition.name].files = s2.build && s2.build.files;
      kept[edition.name].usage = await again.evaluate(async () => (await navigator.storage.estimate()).usage);
      await again.close({ runBeforeUnload: true });
    }

    // ---- no network at all: the page offline and the server gone ----
    await site.stop();
    for (const edition of EDITIONS) {
      const page = await browser.newPage();
      await page.setViewport(VIEWPORT);
      tally.listen(page);
      await page.setOfflineMode(true);
      const fromNetwork = [];
      page.on("response", (r) => { if (!r.fromServiceWorker() && !r.url().startsWith("data:")) fromNetwork.push(r.url()); });
      await page.goto(site.base + edition.name + "/?scene=1&seed=3", { waitUntil: "load" });
      await ready(page);
      const firstFrame = await page.evaluate(() => window.mergegame.firstFrameMs);
      // Offline, and once more to see it steady.
      await page.reload({ waitUntil: "load" });
      await ready(page);
      const reloadFrame = await page.evaluate(() => window.mergegame.firstFrameMs);
      const d = (await run(page, [{ tap: "ChestButton" }, { wait: 0.5 }, { dump: "offline" }])).pop();
      const same = progressOf(d);
      check(JSON.parse(same).field.length > 0 && JSON.stringify(JSON.parse(same).field) === JSON.stringify(JSON.parse(kept[edition.name].progress).field) &&
        !(await page.evaluate(() => window.mergegame.error)),
      edition.name + ": offline, a reload plays the game with its progress (field and consent as left, frame " + d.frame + ")");
      check(fromNetwork.length === 0, edition.name + ": offline, every file came from the worker" + (fromNetwork.length ? " (not: " + fromNetwork.join(", ") + ")" : ""));
      console.log("measure: " + edition.name + " offline: first frame " + Math.round(firstFrame) + " ms after navigation, " +
        Math.round(reloadFrame) + " ms on a reload; precache " + kept[edition.name].files + " files, " +
        (kept[edition.name].precache / 1048576).toFixed(2) + " MiB (" + kept[edition.name].precache + " B); the site's storage then " +
        (kept[edition.name].usage / 1048576).toFixed(2) + " MiB by navigator.storage.estimate()");
      kept[edition.name].progress = progressOf(d);
      await page.close({ runBeforeUnload: true });
    }
    await site.start();

    // ---- a second build: a new hash, installed beside, switched at the next launch ----
    // The game is open when the new build lands (so an update the browser looks for by itself
    // finds a page to wait for); a second tab's launch then asks for it.
    const edition = EDITIONS[0];
    const other = EDITIONS[1];
    const first = await open(browser, site.base + edition.name + "/?scene=1&seed=4");
    // Only the first edition's page changes, so only its hash does: the other edition's worker
    // stays byte for byte the same, and so must its cache.
    const pageFile = path.join(dir, edition.name, "index.html");
    const html = fs.readFileSync(pageFile, "utf8");
    fs.writeFileSync(pageFile, html.replace("</body>", "<script>window.mergegameSecondBuild = true;</script>\n</body>"));
    const otherWorker = fs.readFileSync(path.join(dir, other.name, "sw.js"));
    execFileSync(process.execPath, [path.join(root, "scripts/pack_web.js"), "--seal", dir], { stdio: "pipe" });
    check(fs.readFileSync(path.join(dir, other.name, "sw.js")).equals(otherWorker) &&
      !fs.readFileSync(path.join(dir, edition.name, "sw.js"), "utf8").includes(kept[edition.name].cache),
    "sealing again gives the changed edition a new cache name and leaves the other's worker as it was");
    const sentBefore = site.sent();
    let page = await open(browser, site.base + edition.name + "/?scene=1&seed=5");
    // The page asks for a new build at its launch; Chromium may hold that check (and any other
    // for the registration) for tens of seconds after the worker started serving, so the wait
    // is long. How long it took is printed.
    const asked = Date.now();
    try {
      await waitFor("the new worker installed beside the old", async () => (await workerState(page)).waiting, 120000);
    } catch (e) {
      console.log("the worker's state: " + JSON.stringify(await workerState(page)));
      throw e;
    }
    console.log("measure: the new build was found and installed " + ((Date.now() - asked) / 1000).toFixed(1) + " s after the launch");
    // Only the changed page and the new worker cross the wire; the rest comes from the old cache.
    const updateBytes = site.sent() - sentBefore;
    check(updateBytes < 64 * 1024, "the update downloads only what changed: " + updateBytes + " B on the wire for the launch and the new build");
    let state = await workerState(page);
    const running = await page.evaluate(() => !!window.mergegameSecondBuild) || await first.evaluate(() => !!window.mergegameSecondBuild);
    check(!running && state.keys.length === 2 && state.build.cache === kept[edition.name].cache,
      "a new build installs in the background while the old one keeps serving the open games (" + state.keys.join(", ") + ")");
    const before = progressOf(await dump(page, "before switch"));
    await first.close({ runBeforeUnload: true });
    await page.close({ runBeforeUnload: true });
    // The next launch: no page of the old worker is left.
    page = await open(browser, site.base + edition.name + "/?scene=1&seed=6");
    await waitFor("the old cache to go", async () => (await workerState(page)).keys.length === 1, 20000);
    state = await workerState(page);
    const mark = await page.evaluate(() => !!window.mergegameSecondBuild);
    const d = await dump(page, "after switch");
    check(mark && state.keys.length === 1 && state.keys[0] !== kept[edition.name].cache && state.build && state.build.cache === state.keys[0],
      "at the next launch the new build plays from its own cache and the old cache is gone (" + JSON.stringify({ mark, keys: state.keys }) + ")");
    check(JSON.stringify(JSON.parse(progressOf(d)).field) === JSON.stringify(JSON.parse(before).field),
      "the switch keeps the progress (the same field)");
    check(state.allKeys.includes(kept[other.name].cache),
      "the other edition's cache is left alone by this edition's switch (" + state.allKeys.join(", ") + ")");
    await page.close({ runBeforeUnload: true });
  } catch (e) {
    check(false, e.message);
  } finally {
    await browser.close();
    site.close();
    fs.rmSync(scratch, { recursive: true, force: true });
  }
}

kit.finish(main, tally);
