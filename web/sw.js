// An edition's service worker (build/web/<edition>/sw.js): the edition plays offline.
//
// scripts/pack_web.js writes the build's list in front of this file: every file the edition's
// page loads, each with the SHA-256 of its bytes, and the name of the cache they go in, made from
// a hash of them all. So a new build is a new worker (its bytes differ) with a new cache:
//
// - install fills that cache while the old worker goes on serving the old one, copying each
//   file whose bytes have not changed from the old cache and downloading only the others; the
//   worker then waits, so a running game never mixes two builds;
// - once no page of the old worker is left (the app was closed), the next launch activates this
//   one, which deletes the edition's other caches;
// - every request for a listed file is answered from the cache first, the network only for a
//   file the cache has lost; anything else (the game's own web requests) is left alone.
//
// Files are fetched with cache "no-cache": a file the page has just loaded is revalidated (a 304)
// rather than sent again, which keeps a first visit's transfer to one copy of each file. The
// integrity of each request makes a file of another build (a server updated half-way) fail the
// install instead of entering the cache; the next update tries again. The cache keeps decoded
// bodies, so the precompressed copies (.br, .gz) are never listed: the server picks one by
// Accept-Encoding and the browser has decoded it before the worker stores it.
//
// The atlas comes in two formats, and only the one the page decodes is kept: the page registers
// this worker as sw.js?atlas=webp or sw.js?atlas=png.
"use strict";

/* global MERGEGAME_BUILD */
const BUILD = self.MERGEGAME_BUILD;
const PREFIX = "mergegame-" + BUILD.edition + "-";
const atlasFormat = new URL(self.location.href).searchParams.get("atlas") === "png" ? "png" : "webp";
const wanted = BUILD.files.filter((f) => !f.atlas || f.atlas === atlasFormat);
const urlOf = (f) => new URL(f.url, self.location.href).href;
const listed = new Set(wanted.map(urlOf));
const page = urlOf({ url: BUILD.page });

function base64(buffer) {
  let text = "";
  const bytes = new Uint8Array(buffer);
  for (let i = 0; i < bytes.length; i += 0x8000) text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
  return btoa(text);
}

// The file as an earlier build of this edition keeps it, if its bytes are the ones listed: an
// update then downloads only what changed, whatever the server's validators say.
async function fromEarlierBuild(url, integrity) {
  for (const key of await caches.keys()) {
    if (!key.startsWith(PREFIX) || key === BUILD.cache) continue;
    const hit = await (await caches.open(key)).match(url, { ignoreVary: true });
    if (!hit) continue;
    const body = await hit.arrayBuffer();
    if ("sha256-" + base64(await crypto.subtle.digest("SHA-256", body)) !== integrity) continue;
    return new Response(body, { status: hit.status, statusText: hit.statusText, headers: hit.headers });
  }
  return null;
}

async function fill() {
  const cache = await caches.open(BUILD.cache);
  // An install that stopped half-way left checked files here: they are kept.
  await Promise.all(wanted.map(async (f) => {
    const url = urlOf(f);
    if (await cache.match(url, { ignoreVary: true })) return;
    const earlier = await fromEarlierBuild(url, f.integrity);
    if (earlier) {
      await cache.put(url, earlier);
      return;
    }
    const response = await fetch(new Request(url, {
      cache: "no-cache", integrity: f.integrity, credentials: "same-origin",
    }));
    if (!response.ok) throw new Error("mergegame worker: " + url + " answered " + response.status);
    await cache.put(url, response);
  }));
}

self.addEventListener("install", (event) => {
  event.waitUntil(fill());
});

self.addEventListener("activate", (event) => {
  event.waitUntil(caches.keys().then((keys) => Promise.all(
    keys.filter((k) => k.startsWith(PREFIX) && k !== BUILD.cache).map((k) => caches.delete(k)))));
});

// The cached file a request stands for, or null: the edition's page whatever its query
// (?scene=1, ?seed=4), a listed file only as listed.
function keyOf(request) {
  if (request.method !== "GET") return null;
  const url = new URL(request.url);
  if (request.mode === "navigate") {
    const path = url.origin + url.pathname;
    return path === page || path === page + "index.html" ? page : null;
  }
  if (url.search || url.hash) return null;
  return listed.has(url.href) ? url.href : null;
}

self.addEventListener("fetch", (event) => {
  const key = keyOf(event.request);
  if (!key) return;
  event.respondWith(caches.open(BUILD.cache)
    .then((cache) => cache.match(key, { ignoreVary: true }))
    .then((hit) => hit || fetch(event.request)));
});

// The page asks which build serves it (tests, and an options line later).
self.addEventListener("message", (event) => {
  if (event.data === "mergegame-build" && event.ports[0]) {
    event.ports[0].postMessage({ cache: BUILD.cache, files: wanted.length, bytes: BUILD.bytes[atlasFormat] });
  }
});
