// The page around the game's module: what must be there before main() runs (the edition's art
// atlas in the module's file system and as an ImageBitmap, the game's font, the arguments), the
// canvas sized to the viewport in device pixels with the safe area measured, the loading and
// error lines, the ?stats overlay, and window.mergegame, the hook a test plays through.
(function () {
  "use strict";

  const EDITIONS = ["lumenta", "brimvale"];
  const FONT_FAMILY = "MergeGame Sans";
  const status = document.getElementById("status");
  const canvas = document.getElementById("canvas");
  const probe = document.getElementById("safe-area-probe");
  const statsBox = document.getElementById("stats");

  const hook = {
    edition: null,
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
  const edition = query.get("edition") || "lumenta";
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
  const art = "art/" + edition + "/";
  function fetchOk(url) {
    return fetch(url).then(function (r) {
      if (!r.ok) throw new Error("cannot load " + url + " (" + r.status + ")");
      return r;
    });
  }
  const atlasIndex = fetchOk(art + "atlas.json").then(function (r) { return r.text(); });
  const atlasImage = fetchOk(art + "atlas.png")
    .then(function (r) { return r.blob(); })
    .then(function (blob) {
      return createImageBitmap(blob, { premultiplyAlpha: "none", colorSpaceConversion: "none" });
    });
  const fonts = Promise.all([
    new FontFace(FONT_FAMILY, "url(fonts/DejaVuSans.ttf)", { weight: "400" }),
    new FontFace(FONT_FAMILY, "url(fonts/DejaVuSans-Bold.ttf)", { weight: "700" }),
  ].map(function (face) {
    return face.load().then(function (loaded) { document.fonts.add(loaded); });
  })).then(function () { return document.fonts.ready; });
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
      hook.fontsLoaded.push(url);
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
    if (languageFamily) loadFace(languageFamily, "fonts/" + table + ".woff2");
    setFamilies();
  }
  function sawText(text) {
    if (!languageFamily && CJK_CHARACTER.test(text)) loadFace(NAMES_FAMILY, "fonts/LanguageNames.woff2");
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
    print: function (text) { console.log(text); },
    printErr: function (text) { console.warn(text); },
    setStatus: function (text) { if (!hook.error && hook.firstFrameMs === null && text) showStatus(text); },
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
  const script = document.createElement("script");
  script.src = "game.js";
  script.onerror = function () { fail("mergegame: cannot load game.js"); };
  document.body.appendChild(script);
})();
