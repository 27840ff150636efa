// The page around the game's module: what must be there before main() runs (the edition's art
// atlas in the module's file system and as an ImageBitmap, the game's font, the arguments), the
// canvas sized to the viewport in device pixels with the safe area measured, the loading and
// error lines, the ?stats overlay, and window.mergegame, the hook a test plays through. Once the
// game runs it asks the browser to keep the storage, and on an edition's own page it registers
// the edition's worker.
//
// The build's files sit beside this script: the root page loads "mergegame.js", an edition's own
// page (/lumenta/, /brimvale/) "../mergegame.js" with data-edition set, which fixes the edition.
(function () {
  "use strict";

  const script = document.currentScript;
  const base = new URL(".", script.src).href;
  const fixedEdition = script.dataset.edition || null;

  const EDITIONS = ["lumenta", "brimvale"];
  const FONT_FAMILY = "MergeGame Sans";
  const status = document.getElementById("status");
  const canvas = document.getElementById("canvas");
  const probe = document.getElementById("safe-area-probe");
  const statsBox = document.getElementById("stats");

  const hook = {
    edition: null,
    atlasFormat: null, // "webp" or "png", once the atlas is decoded
    firstFrameMs: null, // performance.now() when the first game frame was drawn
    error: null,
    run: function () { throw new Error("mergegame: the game is not running yet"); },
    stats: function () { return null; },
  };
  let resolveReady = null;
  let rejectReady = null;
  hook.ready = new Promise(function (resolve, reject) { resolveReady = resolve; rejectReady = reject; });
  hook.ready.catch(function () {});
  window.mergegame = hook;

  function showStatus(text, isError) {
    status.textContent = text;
    status.className = isError ? "error" : "";
    status.style.display = text ? "block" : "none";
  }

  function fail(line) {
    if (hook.error) return;
    hook.error = String(line);
    console.error(hook.error);
    showStatus(hook.error, true);
    rejectReady(new Error(hook.error));
  }

  // ---- the query ----
  const query = new URLSearchParams(window.location.search);
  const edition = fixedEdition || query.get("edition") || "lumenta";
  if (fixedEdition && query.has("edition") && query.get("edition") !== fixedEdition) {
    console.warn("mergegame: this is the " + fixedEdition + " page; ?edition= is ignored here");
  }
  if (EDITIONS.indexOf(edition) < 0) {
    fail("mergegame: unknown edition \"" + edition + "\" (lumenta or brimvale)");
    return;
  }
  hook.edition = edition;
  const args = ["--edition", edition];
  const scene = query.get("scene");
  if (scene !== null) args.push("--scene", scene);
  const seed = query.get("seed");
  if (seed !== null) args.push("--seed", seed);
  const safeArea = query.get("safe-area");
  if (safeArea !== null) args.push("--safe-area", safeArea);
  // ?set=KEY=VALUE (repeatable) overrides one setting for this visit, as the desktop's --set.
  // Only a page served on this machine takes it: from anywhere else it would let whoever sends
  // a link change the game's servers and addresses.
  const loopback = ["127.0.0.1", "localhost", "[::1]", "::1"].includes(location.hostname);
  if (loopback) {
    for (const setting of query.getAll("set")) args.push("--set", setting);
  } else if (query.has("set")) {
    console.warn("mergegame: ?set= is ignored on a page not served from this machine");
  }
  const wantStats = query.has("stats");
  // The device's languages, most preferred first; ?language=TABLE plays in one (tests, links).
  args.push("--locales", (navigator.languages || [navigator.language || ""]).join(","));
  const language = query.get("language");
  if (language !== null) args.push("--language", language);

  // ---- what the module needs before main ----
  const art = base + "art/" + edition + "/";
  function fetchOk(url) {
    return fetch(url).then(function (r) {
      if (!r.ok) throw new Error("cannot load " + url + " (" + r.status + ")");
      return r;
    });
  }
  function decode(blob) {
    return createImageBitmap(blob, { premultiplyAlpha: "none", colorSpaceConversion: "none" });
  }
  // Nothing is asked for before the loading line is on the screen: the first paint then never
  // waits behind a megabyte of downloads, in a browser or in a page-load model (Lighthouse's
  // counts every request started before the first paint as holding it up). An animation frame
  // and a task after it, or a tenth of a second where frames do not run (a hidden tab).
  const painted = new Promise(function (resolve) {
    requestAnimationFrame(function () { setTimeout(resolve, 0); });
    setTimeout(resolve, 100);
  });
  const atlasIndex = painted.then(function () { return fetchOk(art + "atlas.json"); })
    .then(function (r) { return r.text(); });
  // The atlas as WebP (near-lossless, half the PNG's bytes) where the browser decodes it, which
  // a one-pixel lossless WebP tells; the PNG otherwise, or when the WebP copy fails.
  const WEBP_PIXEL = "data:image/webp;base64,UklGRhoAAABXRUJQVlA4TA0AAAAvAAAAEAcQERGIiP4HAA==";
  const webp = painted.then(function () { return fetch(WEBP_PIXEL); }).then(function (r) { return r.blob(); }).then(decode)
    .then(function () { return true; }, function () { return false; });
  const atlasImage = webp.then(function (ok) {
    if (!ok) return null;
    return fetchOk(art + "atlas.webp").then(function (r) { return r.blob(); }).then(decode)
      .then(function (bitmap) { hook.atlasFormat = "webp"; return bitmap; }, function (e) {
        console.warn("mergegame: the WebP atlas failed (" + e.message + "); loading the PNG");
        return null;
      });
  }).then(function (bitmap) {
    if (bitmap) return bitmap;
    return fetchOk(art + "atlas.png").then(function (r) { return r.blob(); }).then(decode)
      .then(function (png) { hook.atlasFormat = "png"; return png; });
  });
  // Subsets of DejaVu Sans to the characters the game's texts use (scripts/subset_fonts.py);
  // the TrueType copies only for a browser without WOFF2.
  function face(file, weight) {
    const url = base + "fonts/" + file;
    return new FontFace(FONT_FAMILY, "url(\"" + url + ".woff2\") format(\"woff2\"), url(\"" + url +
      ".ttf\") format(\"truetype\")", { weight: weight });
  }
  const fonts = painted.then(function () {
    return Promise.all([face("DejaVuSans", "400"), face("DejaVuSans-Bold", "700")].map(function (f) {
      return f.load().then(function (loaded) { document.fonts.add(loaded); });
    }));
  }).then(function () { return document.fonts.ready; });
  const assets = Promise.all([atlasIndex, atlasImage, fonts]);
  assets.catch(function (e) { fail("mergegame: " + e.message); });

  // ---- the languages' faces ----
  // DejaVu draws Latin and Cyrillic. Chinese, Japanese and Korean come from faces cut from Noto
  // CJK to the characters of that language's table (fonts/<Table>.woff2, scripts/subset_font.py),
  // each fetched only when the game plays that language; the language list's own names of those
  // three (fonts/LanguageNames.woff2) only the first time the list shows in another language. The
  // game names its language when it opens and at each change (Module.mergegameLanguage); the
  // canvas draws each character in the first of the families that has it, and when a face
  // arrives the game draws its texts again.
  const LANGUAGE_FACES = { Japanese: true, Korean: true, SimplifiedChinese: true };
  const NAMES_FAMILY = "MergeGame Language Names";
  const CJK_CHARACTER = /[\u1100-\u11ff\u2e80-\u9fff\uac00-\ud7af\uf900-\ufaff\uff00-\uffef]/;
  const faces = {}; // family -> its loading
  let languageFamily = null;
  hook.fontsLoaded = []; // the faces that arrived, in order, for the tests
  function setFamilies() {
    const families = ['"' + FONT_FAMILY + '"'];
    if (languageFamily) families.push('"' + languageFamily + '"');
    families.push('"' + NAMES_FAMILY + '"');
    Module.mergegameFontFamilies = families.join(", ");
  }
  function loadFace(family, url) {
    if (faces[family]) return;
    faces[family] = new FontFace(family, "url(" + url + ")").load().then(function (face) {
      document.fonts.add(face);
      hook.fontsLoaded.push(url.startsWith(base) ? url.slice(base.length) : url);
      Module.mergegameAdvances = {}; // measured in the faces there were
      if (game) Module.ccall("mergegame_fonts_arrived", null, ["number"], [game]);
    }, function (e) {
      // The texts stay in the browser's own faces; the game plays on.
      console.warn("mergegame: cannot load " + url + " (" + (e && e.message ? e.message : e) + ")");
    });
  }
  function useLanguage(table) {
    hook.language = table;
    languageFamily = LANGUAGE_FACES[table] ? "MergeGame " + table : null;
    if (languageFamily) loadFace(languageFamily, base + "fonts/" + table + ".woff2");
    setFamilies();
  }
  function sawText(text) {
    if (!languageFamily && CJK_CHARACTER.test(text)) loadFace(NAMES_FAMILY, base + "fonts/LanguageNames.woff2");
  }

  // ---- the viewport ----
  let game = 0; // the module's handle, once main has started it
  function measure() {
    const ratio = window.devicePixelRatio || 1;
    const rect = canvas.getBoundingClientRect();
    const width = Math.max(1, Math.round(rect.width * ratio));
    const height = Math.max(1, Math.round(rect.height * ratio));
    if (canvas.width !== width) canvas.width = width;
    if (canvas.height !== height) canvas.height = height;
    const style = getComputedStyle(probe);
    const inset = function (side) { return (parseFloat(style["padding" + side]) || 0) * ratio; };
    return [width, height, ratio, inset("Left"), inset("Top"), inset("Right"), inset("Bottom")];
  }
  function resize() {
    const v = measure();
    if (game) {
      Module.ccall("mergegame_viewport", null,
        ["number", "number", "number", "number", "number", "number", "number", "number"],
        [game].concat(v));
    }
  }
  let resizeQueued = false;
  function queueResize() {
    if (resizeQueued) return;
    resizeQueued = true;
    requestAnimationFrame(function () { resizeQueued = false; resize(); });
  }
  window.addEventListener("resize", queueResize);
  window.addEventListener("orientationchange", queueResize);
  if (window.visualViewport) window.visualViewport.addEventListener("resize", queueResize);
  measure();

  // Pinch-zoom and double-tap zoom over the page (iOS ignores user-scalable=no).
  for (const kind of ["gesturestart", "gesturechange", "gestureend", "dblclick"]) {
    document.addEventListener(kind, function (e) { e.preventDefault(); }, { passive: false });
  }
  document.addEventListener("touchmove", function (e) { e.preventDefault(); }, { passive: false });

  // ---- the module ----
  window.Module = {
    canvas: canvas,
    arguments: args,
    // game.wasm and game.data beside this script, whichever folder the page is in.
    locateFile: function (file) { return base + file; },
    print: function (text) { console.log(text); },
    printErr: function (text) { console.warn(text); },
    // Emscripten's own lines ("Downloading data... (x/y)", "Running...") speak of game.data's
    // few kilobytes alone: the loading line stays as it is until the first frame. (A longer
    // line painted late is also what a browser takes for the page's largest paint.) Defined all
    // the same: with it Emscripten starts main in a task of its own.
    setStatus: function () {},
    onAbort: function (what) { fail("mergegame: the game stopped: " + what); },
    preRun: [function () {
      Module.addRunDependency("mergegame-assets");
      assets.then(function (loaded) {
        Module.FS.mkdir("/art");
        Module.FS.writeFile("/art/atlas.json", loaded[0]);
        Module.mergegameAtlas = loaded[1];
        Module.removeRunDependency("mergegame-assets");
      }, function () { /* reported by fail() */ });
    }],
    mergegameStats: wantStats,
    mergegameLanguage: useLanguage,
    mergegameSawText: sawText,
    mergegameAttach: function (handle) {
      game = handle;
      resize();
      hook.run = function (steps) {
        const text = typeof steps === "string" ? steps : JSON.stringify(steps);
        const result = JSON.parse(Module.ccall("mergegame_run", "string", ["number", "string"], [game, text]));
        if (!result.ok) {
          const error = new Error(result.error);
          error.output = result.output;
          throw error;
        }
        return result.output;
      };
      hook.locate = function (target) {
        return JSON.parse(Module.ccall("mergegame_locate", "string", ["number", "string"], [game, target]));
      };
      hook.stats = function () {
        return JSON.parse(Module.ccall("mergegame_stats", "string", ["number"], [game]));
      };
      // The ways a page stops running besides being hidden (visibilitychange, which the module
      // hears itself): kept in the back/forward cache, or frozen by the browser (the page
      // lifecycle's freeze and resume). Each suspends the game until it ends.
      window.addEventListener("pagehide", function (e) {
        Module.ccall("mergegame_page_hide", null, ["number", "number"], [game, e.persisted ? 1 : 0]);
      });
      window.addEventListener("pageshow", function (e) {
        if (!e.persisted) return;
        // Back from the back/forward cache after the game had ended: start afresh.
        if (hook.stopped) window.location.reload();
        else Module.ccall("mergegame_page_show", null, ["number"], [game]);
      });
      document.addEventListener("freeze", function () {
        Module.ccall("mergegame_page_frozen", null, ["number", "number"], [game, 1]);
      });
      document.addEventListener("resume", function () {
        Module.ccall("mergegame_page_frozen", null, ["number", "number"], [game, 0]);
      });
    },
    mergegameFirstFrame: function () {
      hook.firstFrameMs = performance.now();
      showStatus("");
      resolveReady(hook.firstFrameMs);
    },
    mergegameStopped: function (line) {
      hook.stopped = true;
      if (hook.firstFrameMs === null || !/^The game has ended/.test(line)) fail(line);
      else showStatus(line, false);
    },
    mergegameShowStats: function (median, p99, frames) {
      statsBox.style.display = "block";
      statsBox.textContent = "logic median " + median.toFixed(2) + " ms\np99 " + p99.toFixed(2) +
        " ms\n" + frames + " frames / 5 s";
    },
  };
  window.addEventListener("error", function (e) { fail("mergegame: " + (e.message || "script error")); });
  window.addEventListener("unhandledrejection", function (e) {
    fail("mergegame: " + (e.reason && e.reason.message ? e.reason.message : e.reason));
  });

  showStatus("Loading…");
  painted.then(function () {
    const gameScript = document.createElement("script");
    gameScript.src = base + "game.js";
    gameScript.onerror = function () { fail("mergegame: cannot load game.js"); };
    document.body.appendChild(gameScript);
  });

  // ---- offline: the edition's worker, and storage the browser keeps ----
  // hook.storagePersisted: null until the browser has answered (or where it cannot be asked),
  // then true when it agreed to keep this site's storage (the progress) under storage pressure,
  // false when it did not. Module.mergegameStoragePersisted() gives the same as 1, 0 or -1 for
  // the game's side (an EM_JS function can call it, e.g. for a line in the options dialog).
  // hook.worker: null, then "registered" once the edition's worker is registered, "ready" once it
  // is active, or "failed: reason".
  hook.storagePersisted = null;
  hook.worker = null;
  Module.mergegameStoragePersisted = function () {
    return hook.storagePersisted === null ? -1 : (hook.storagePersisted ? 1 : 0);
  };
  function keepStorage() {
    const storage = navigator.storage;
    if (!storage || !storage.persist || !storage.persisted) return Promise.resolve(null);
    return storage.persisted().then(function (already) { return already || storage.persist(); })
      .then(function (kept) { hook.storagePersisted = !!kept; return hook.storagePersisted; },
        function (e) { console.warn("mergegame: cannot ask to keep the storage: " + e.message); return null; });
  }
  // Only an edition's own page has a worker (its folder is the worker's scope, and the app's).
  // Registered after the first frame: the worker's install then revalidates the files the page
  // has just loaded instead of racing it for the network.
  function registerWorker() {
    if (!fixedEdition || !("serviceWorker" in navigator)) return Promise.resolve(null);
    const folder = base + fixedEdition + "/";
    const url = folder + "sw.js?atlas=" + (hook.atlasFormat || "webp");
    return navigator.serviceWorker.register(url, { scope: folder, updateViaCache: "none" }).then(function (registration) {
      hook.worker = "registered";
      // A page the worker already serves asks for a new build at each launch (a navigation
      // alone may not): found, it installs beside this one and plays from the next launch.
      if (navigator.serviceWorker.controller) registration.update().catch(function () { /* offline */ });
      navigator.serviceWorker.ready.then(function () { hook.worker = "ready"; });
      return registration;
    }, function (e) {
      hook.worker = "failed: " + e.message;
      console.warn("mergegame: no offline play: " + e.message);
      return null;
    });
  }
  hook.offline = hook.ready.then(function () {
    return Promise.all([registerWorker(), keepStorage()]);
  });
  hook.offline.catch(function () {});
})();
