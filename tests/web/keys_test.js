// The browser edition played without a pointer, in Debian's headless Chromium (puppeteer-core):
// real key events merge two elements (the first arrow shows the selection, Enter picks up, the
// arrows carry, Enter drops), Tab goes to the HUD and is kept from the browser, Escape puts a
// carried element back without the exit question; a game controller seen through the Gamepad API
// (a stand-in pad in the standard layout, its buttons set by the test) moves, picks up and puts
// back; and the driver's key and pad steps through the page's hook reach the game the same way.
//
//   node tests/web/keys_test.js [--shots DIR]
// Serves build/web on a free 127.0.0.1 port; the selection and the carried element are
// photographed into DIR (default build/web-test). Exit 0 and "N passed, 0 failed" when all is
// well.
"use strict";
const path = require("path");
const fs = require("fs");

const root = path.resolve(__dirname, "../..");
const kit = require("./page_kit");
const puppeteer = require(path.join(root, "web/tools/node_modules/puppeteer-core"));
const { serve } = require(path.join(root, "scripts/serve_web.js"));

const pageDir = path.join(root, "build/web");
const KEY = "mergegame.lumenta.progress";
const shotsAt = process.argv.indexOf("--shots");
const shots = shotsAt >= 0 ? process.argv[shotsAt + 1] : path.join(root, "build/web-test");
const VIEWPORT = { width: 390, height: 844, deviceScaleFactor: 2, isMobile: false, hasTouch: false };

const tally = kit.tally();
const { check } = tally;
const { ready, run, dump, frames } = kit;

// Two equal Inanimate elements at (0, 0) and (2, 0), a Life one at (1, 1); the lessons done.
const STORE = {
  format: "mergegame-store",
  version: 1,
  values: {
    field_rows: "3,3,3,", field_types: "0,1,0,1,0,1,0,1,0,",
    elements: "0,0,0,0,0,2,0,0,0,0,1,1,1,0,0,", tutorial_complete: 1, GDRP: 1,
  },
};

// Before the page: the store, a record of whether each Tab reached the browser, and a stand-in
// controller in the standard layout that the test moves through window.__pad.
function prepare(store) {
  if (!sessionStorage.getItem("seeded")) {
    localStorage.setItem("mergegame.lumenta.progress", store);
    sessionStorage.setItem("seeded", "1");
  }
  window.__tabs = [];
  // Read once the event has been through every listener, the game's among them.
  window.addEventListener("keydown", (e) => {
    if (e.key === "Tab") setTimeout(() => window.__tabs.push(e.defaultPrevented), 0);
  });
  const buttons = [];
  for (let i = 0; i < 17; i++) buttons.push({ pressed: false, touched: false, value: 0 });
  window.__pad = { id: "stand-in pad", index: 0, connected: true, mapping: "standard",
    timestamp: 0, axes: [0, 0, 0, 0], buttons };
  window.__padPlugged = false;
  navigator.getGamepads = () => [window.__padPlugged ? window.__pad : null, null, null, null];
}

async function key(page, name) {
  await page.keyboard.press(name);
  await frames(page, 3);
}

// A button of the stand-in pad pressed for a few frames, then let go.
async function padButton(page, index) {
  await page.evaluate((i) => {
    window.__pad.buttons[i].pressed = true;
    window.__pad.buttons[i].value = 1;
    window.__pad.timestamp++;
  }, index);
  await frames(page, 3);
  await page.evaluate((i) => {
    window.__pad.buttons[i].pressed = false;
    window.__pad.buttons[i].value = 0;
    window.__pad.timestamp++;
  }, index);
  await frames(page, 3);
}

const A = 0, B = 1, RIGHT = 15, DOWN = 13;

async function main() {
  if (!fs.existsSync(path.join(pageDir, "game.wasm"))) throw new Error("build/web has no game.wasm: run scripts/build_web.sh");
  fs.mkdirSync(shots, { recursive: true });
  const server = await serve(pageDir, 0, "127.0.0.1");
  const browser = await kit.launch(puppeteer);
  try {
    const page = await browser.newPage();
    await page.setViewport(VIEWPORT);
    tally.listen(page);
    await page.evaluateOnNewDocument(prepare, JSON.stringify(STORE));
    await page.goto("http://127.0.0.1:" + server.address().port + "/?scene=1&seed=42", { waitUntil: "load" });
    await ready(page);
    await frames(page, 5);

    // ---- a merge by real keys ----
    let d = await dump(page, "start");
    check(d.keys && d.keys.focus === "field" && d.keys.cell === null, "the field has the keys and shows no selection yet");
    await key(page, "ArrowRight");
    d = await dump(page, "shown");
    check(JSON.stringify(d.keys.cell) === "[0,0]" && d.keys.legend === true,
      "the first arrow shows the selection on the top-left cell, and the key legend");
    await frames(page, 10);
    await page.screenshot({ path: path.join(shots, "keys_selection.png") });
    await key(page, "Enter");
    await key(page, "ArrowRight");
    await key(page, "ArrowRight");
    d = await dump(page, "carried");
    check(JSON.stringify(d.keys.carried) === "[0,0]" && JSON.stringify(d.keys.cell) === "[2,0]",
      "Enter picked the element up and the arrows carried it over (2, 0)");
    await frames(page, 10);
    await page.screenshot({ path: path.join(shots, "keys_carried.png") });
    await key(page, "Enter");
    await frames(page, 20);
    d = await dump(page, "merged");
    const target = d.field[0][2].element;
    check(d.field[0][0].element === null && target && target.index === 1 && target.type === 0,
      "Enter dropped it onto its twin: one element of the next rank on (2, 0)");
    check(d.store.elements === "2,0,0,1,0,1,1,1,0,0,", "the merge is stored (" + d.store.elements + ")");
    check(d.dialogs.includes("MessageBoxNewElement"), "the new rank is announced");
    await key(page, "Enter");
    await frames(page, 40);
    d = await dump(page, "closed");
    check(d.dialogs.length === 0 && d.keys.focus === "field", "Enter closed the announcement and the field has the keys again");

    // ---- Tab, kept from the browser; Escape puts back and asks nothing ----
    await key(page, "Tab");
    d = await dump(page, "tabbed");
    const tabs = await page.evaluate(() => window.__tabs);
    check(d.keys.focus === "ChestButton", "Tab went from the field to the chest button");
    check(tabs.length === 1 && tabs[0] === true, "the page kept the Tab from the browser");
    await page.keyboard.down("Shift");
    await key(page, "Tab");
    await page.keyboard.up("Shift");
    d = await dump(page, "back");
    check(d.keys.focus === "field" && JSON.stringify(d.keys.cell) === "[2,0]",
      "Shift+Tab went back to the field, its selection showing where it was");
    await key(page, "ArrowLeft");
    await key(page, "ArrowDown");
    await key(page, "Enter");
    d = await dump(page, "lifted");
    check(JSON.stringify(d.keys.carried) === "[1,1]", "Enter picked up the Life element on (1, 1)");
    await key(page, "Escape");
    await frames(page, 20);
    d = await dump(page, "putBack");
    check(d.keys.carried === null && d.dialogs.length === 0 && d.field[1][1].element && d.field[1][1].element.type === 1,
      "Escape put it back on its cell and opened no exit question");

    // ---- a game controller through the Gamepad API ----
    await page.evaluate(() => { window.__padPlugged = true; });
    await frames(page, 3);
    await padButton(page, RIGHT);
    d = await dump(page, "padMoved");
    check(JSON.stringify(d.keys.cell) === "[2,1]", "the pad's D-pad moved the selection right");
    await padButton(page, A);
    d = await dump(page, "padEmpty");
    check(d.keys.carried === null, "A on an empty cell picks nothing up");
    await page.evaluate(() => { window.__pad.axes[1] = -1; window.__pad.timestamp++; });
    await frames(page, 6);
    await page.evaluate(() => { window.__pad.axes[1] = 0; window.__pad.timestamp++; });
    await frames(page, 3);
    d = await dump(page, "stick");
    check(JSON.stringify(d.keys.cell) === "[2,0]", "the left stick pushed up moved the selection once");
    await padButton(page, A);
    d = await dump(page, "padLifted");
    check(JSON.stringify(d.keys.carried) === "[2,0]", "A picked up the merged element");
    await padButton(page, DOWN);
    await padButton(page, B);
    await frames(page, 20);
    d = await dump(page, "padBack");
    check(d.keys.carried === null && d.field[0][2].element && d.field[0][2].element.index === 1 && d.dialogs.length === 0 &&
      JSON.stringify(d.keys.cell) === "[2,1]", "B put it back on (2, 0); the selection stays where it was carried to");
    await page.evaluate(() => { window.__padPlugged = false; });

    // ---- the driver's key and pad steps, through the page's hook ----
    const out = await run(page, [{ key: "Right" }, { dump: "hookKey" }, { pad: "dpleft" }, { pad: "dpleft" }, { dump: "hookPad" },
      { key: "Shift+Tab" }, { dump: "hookTab" }]);
    check(JSON.stringify(out[0].keys.cell) === "[2,1]", "a key step reaches the field (at its edge the selection stays)");
    check(JSON.stringify(out[1].keys.cell) === "[0,1]", "pad steps move the selection");
    check(out[2].keys.focus === "OptionsButton", "Shift+Tab as a step goes backwards to the options button");
  } finally {
    await browser.close();
    server.close();
  }
}

kit.finish(main, tally);
