'use strict';
// The web build in headless Chromium as a phone (touch, 390x844 CSS pixels at pixel ratio 3):
// it loads and draws the first level, a touch drag on the stick drives and cuts and the cut
// money is sold, hiding the page saves, a reload restores the balance and the cut, a second
// tab is refused, and after the first load the game starts with the network gone.
//
//   MOWFIELD_WEB_DIR   the web build's page (index.html, .js, .wasm, .data, with the files of
//                      scripts/web-page beside them; default build/web/page)
//   MOWFIELD_WEB_SHOTS where the screenshots and the page's log go (default build/web-test)
//   MOWFIELD_WEB_QUERY extra URL query for the game (e.g. "frame-time=0.0333")
//   CHROMIUM           the browser (default /usr/bin/chromium)
// Without a web build the test is skipped and says so.
const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { execFileSync } = require('node:child_process');
const { test } = require('node:test');

const { readRoot } = require('./saves');
const { serve } = require('./serve');

const ROOT = path.resolve(__dirname, '..', '..');
const WEB_DIR = path.resolve(process.env.MOWFIELD_WEB_DIR || path.join(ROOT, 'build', 'web', 'page'));
const SHOTS = path.resolve(process.env.MOWFIELD_WEB_SHOTS || path.join(ROOT, 'build', 'web-test'));
const QUERY = process.env.MOWFIELD_WEB_QUERY || '';
const CHROMIUM = process.env.CHROMIUM || '/usr/bin/chromium';
const PHONE = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true, isLandscape: false };
const PHONE_AGENT = 'Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/126.0 Mobile Safari/537.36';
// Software GL draws a phone's 1170x2532 pixels slowly: the waits are long, but each ends as
// soon as what it waits for is there.
const START_TIMEOUT_MS = Number(process.env.MOWFIELD_WEB_START_TIMEOUT_MS || 240000);
const SAVE_TIMEOUT_MS = 60000;

const missing = ['index.html', 'index.js', 'index.wasm'].filter((f) => !fs.existsSync(path.join(WEB_DIR, f)));
const skip = missing.length
  ? `no web build in ${WEB_DIR} (missing ${missing.join(', ')}): build it with scripts/web, or set MOWFIELD_WEB_DIR`
  : false;

// ---- pictures ------------------------------------------------------------------------------

function decode(png) {
  const { PNG } = require('pngjs');
  return PNG.sync.read(png);
}

// What a screenshot shows: the share of grass-green pixels, the share of the most common
// colour (a blank or one-colour screen is near 1) and the mean brightness.
function describe(img) {
  const { data } = img;
  const n = data.length / 4;
  let green = 0, light = 0;
  const bins = new Map();
  for (let i = 0; i < data.length; i += 4) {
    const r = data[i], g = data[i + 1], b = data[i + 2];
    if (g >= 90 && g > r + 30 && g > b + 40) green++;
    light += r + g + b;
    const key = ((r >> 4) << 8) | ((g >> 4) << 4) | (b >> 4);
    bins.set(key, (bins.get(key) || 0) + 1);
  }
  let top = 0;
  for (const v of bins.values()) top = Math.max(top, v);
  return { green: green / n, mostCommon: top / n, brightness: light / (3 * n) };
}

// Mean absolute difference of two screenshots, in 0..255 per channel.
function difference(a, b) {
  assert.equal(a.data.length, b.data.length, 'screenshots of different sizes');
  let sum = 0;
  for (let i = 0; i < a.data.length; i += 4) {
    sum += Math.abs(a.data[i] - b.data[i]) + Math.abs(a.data[i + 1] - b.data[i + 1]) + Math.abs(a.data[i + 2] - b.data[i + 2]);
  }
  return sum / (3 * (a.data.length / 4));
}

function drawsLevel(d) { return d.green > 0.02 && d.mostCommon < 0.97 && d.brightness > 10; }

async function shot(page, name) {
  const png = await page.screenshot({ type: 'png' });
  if (name) fs.writeFileSync(path.join(SHOTS, name), png);
  return decode(png);
}

// ---- the page ------------------------------------------------------------------------------

function url(address) { return address + (QUERY ? `?${QUERY}` : ''); }

async function phonePage(browser, logs, label) {
  const page = await browser.newPage();
  await page.emulate({ viewport: PHONE, userAgent: PHONE_AGENT });
  page.on('console', (m) => logs.push(`[${label}] ${m.type()}: ${m.text()}`));
  page.on('pageerror', (e) => logs.push(`[${label}] page error: ${e.message}`));
  return page;
}

async function until(what, timeoutMs, probe, intervalMs = 500) {
  const end = Date.now() + timeoutMs;
  let last;
  for (;;) {
    last = await probe();
    if (last && last.done) return last;
    if (Date.now() > end) throw new Error(`${what}: not within ${timeoutMs / 1000} s (last seen: ${JSON.stringify(last && last.seen)})`);
    await new Promise((r) => setTimeout(r, intervalMs));
  }
}

async function overlays(page) {
  return page.evaluate(() => {
    const shown = (id) => { const e = document.getElementById(id); return !!e && !e.hidden; };
    const text = (id) => { const e = document.getElementById(id); return e ? e.textContent : ''; };
    return {
      loading: shown('mowfield-loading'),
      blocked: shown('mowfield-blocked'),
      blockedText: text('mowfield-blocked-text'),
      error: shown('mowfield-error') ? text('mowfield-error-text') : '',
    };
  });
}

// Waits for the game's first level on the screen; returns the screenshot and the seconds it took.
async function waitForLevel(page, startedAt, name) {
  const seen = await until('the first level on the screen', START_TIMEOUT_MS, async () => {
    const o = await overlays(page);
    if (o.error) throw new Error(`the page shows an error: ${o.error}`);
    if (o.blocked) throw new Error(`the page says the game is open elsewhere: ${o.blockedText}`);
    if (o.loading) return { done: false, seen: o };
    const img = await shot(page);
    const d = describe(img);
    return { done: drawsLevel(d), seen: d, img };
  }, 1000);
  if (name) fs.writeFileSync(path.join(SHOTS, name), await page.screenshot({ type: 'png' }));
  return { img: seen.img, picture: seen.seen, seconds: (Date.now() - startedAt) / 1000 };
}

async function setHidden(page, hidden) {
  return page.evaluate((hidden) => {
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (hidden ? 'hidden' : 'visible') });
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => hidden });
    const at = Date.now();
    document.dispatchEvent(new Event('visibilitychange'));
    return at;
  }, hidden);
}

// The files of the data directory as IndexedDB holds them (what a reload reads): the path, the
// time written and the first bytes (enough for the root record).
async function storedFiles(page) {
  const files = await page.evaluate(async () => {
    const done = (req) => new Promise((res, rej) => { req.onsuccess = () => res(req.result); req.onerror = () => rej(req.error); });
    const out = [];
    for (const { name } of await indexedDB.databases()) {
      const db = await done(indexedDB.open(name));
      try {
        if (!db.objectStoreNames.contains('FILE_DATA')) continue;
        const store = db.transaction('FILE_DATA', 'readonly').objectStore('FILE_DATA');
        const [keys, values] = await Promise.all([done(store.getAllKeys()), done(store.getAll())]);
        keys.forEach((key, i) => {
          const v = values[i];
          if (!v || !v.contents) return;
          const head = new Uint8Array(v.contents.buffer, v.contents.byteOffset, Math.min(v.contents.byteLength, 16384));
          let s = '';
          for (let j = 0; j < head.length; j++) s += String.fromCharCode(head[j]);
          out.push({ path: String(key), time: +new Date(v.timestamp), size: v.contents.byteLength, head: btoa(s) });
        });
      } finally {
        db.close();
      }
    }
    return out;
  });
  return files.map((f) => {
    let root = null;
    try { root = readRoot(Buffer.from(f.head, 'base64')); } catch (e) { root = { error: e.message }; }
    return { path: f.path, time: f.time, size: f.size, root };
  });
}

// The saved state: the balance ("/dataUI.dat") and the cut points of every grass file.
function savedState(files) {
  const ui = files.find((f) => f.path.endsWith('/dataUI.dat'));
  const grass = files.filter((f) => f.root && f.root.className === 'ZonesData');
  return {
    ui,
    balance: ui && ui.root && ui.root.members ? ui.root.members.totalMoney : undefined,
    cut: grass.reduce((s, f) => s + (f.root.members.number2 || 0), 0),
    grassFiles: grass.length,
    grassTimes: grass.map((f) => f.time),
  };
}

// Hides the page and waits until the balance written by that pause is on IndexedDB.
async function hideAndWaitForSave(page) {
  const at = await setHidden(page, true);
  const { state } = await until('the save after hiding the page', SAVE_TIMEOUT_MS, async () => {
    const state = savedState(await storedFiles(page));
    const fresh = state.ui && state.ui.time >= at - 1000;
    return { done: fresh && state.grassFiles > 0, seen: { balance: state.balance, cut: state.cut, grassFiles: state.grassFiles }, state };
  });
  return state;
}

async function drag(page, from, to, holdMs) {
  const steps = 12;
  await page.touchscreen.touchStart(from.x, from.y);
  for (let i = 1; i <= steps; i++) {
    await page.touchscreen.touchMove(from.x + ((to.x - from.x) * i) / steps, from.y + ((to.y - from.y) * i) / steps);
    await new Promise((r) => setTimeout(r, 40));
  }
  await new Promise((r) => setTimeout(r, holdMs));
  await page.touchscreen.touchEnd();
}

// Animation frames a second (the game runs one frame in each), and the share of the wall's
// time that the game's time keeps up with, as its frame clock steps at most 0.1 s.
async function gameSpeed(page) {
  const fps = await page.evaluate(() => new Promise((resolve) => {
    let frames = 0;
    const start = performance.now();
    const count = () => {
      frames++;
      if (performance.now() - start < 3000) requestAnimationFrame(count);
      else resolve(frames / ((performance.now() - start) / 1000));
    };
    requestAnimationFrame(count);
  }));
  return { fps, share: Math.max(0.05, Math.min(1, fps * 0.1)) };
}

// ---- the test ------------------------------------------------------------------------------

test('the web build in a phone browser', { skip }, async (t) => {
  const puppeteer = require('puppeteer-core');
  assert.ok(fs.existsSync(CHROMIUM), `no browser at ${CHROMIUM}: install Debian's chromium (scripts/web-browser-test does), or set CHROMIUM`);
  fs.mkdirSync(SHOTS, { recursive: true });
  const logs = [];
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'mowfield-browser-'));
  let server = await serve(WEB_DIR);
  const browser = await puppeteer.launch({
    executablePath: CHROMIUM,
    headless: true,
    userDataDir: profile,
    args: [
      '--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist',
      '--disable-background-timer-throttling', '--disable-renderer-backgrounding',
      '--disable-backgrounding-occluded-windows', '--no-first-run', '--no-default-browser-check',
    ],
  });
  let page;
  const measured = {};
  let failed = false;
  let offlineAddress;
  const step = (name, fn) => t.test(name, { skip: failed && 'an earlier step failed' }, async () => {
    try { await fn(); } catch (e) { failed = true; throw e; }
  });
  try {
    page = await phonePage(browser, logs, 'tab 1');
    let first;
    await step('loads and draws the first level: not blank, grass green visible', async () => {
      const started = Date.now();
      await page.goto(url(server.address), { waitUntil: 'load' });
      first = await waitForLevel(page, started, '01-first-level.png');
      measured.firstFrameSeconds = first.seconds;
      const bar = await page.$eval('#mowfield-loading', (e) => e.getAttribute('aria-valuenow'));
      assert.equal(bar, '100', 'the loading bar did not reach the end of the download');
      const size = await page.evaluate(() => [document.getElementById('canvas').width, document.getElementById('canvas').height,
        document.documentElement.scrollHeight, window.innerHeight]);
      measured.canvas = `${size[0]}x${size[1]}`;
      assert.deepEqual(size.slice(0, 2), [PHONE.width * 3, PHONE.height * 3], 'the canvas is the screen at the pixel ratio');
      assert.ok(size[2] <= size[3], `the page scrolls: ${size[2]} px of content in ${size[3]} px`);
      t.diagnostic(`first level after ${first.seconds.toFixed(1)} s; green ${(first.picture.green * 100).toFixed(0)} %`);
    });

    await step('turned to landscape and back, the canvas fills the screen at the pixel ratio', async () => {
      const canvasSize = () => page.evaluate(() => {
        const c = document.getElementById('canvas');
        return [c.width, c.height];
      });
      for (const [view, name] of [[{ ...PHONE, width: PHONE.height, height: PHONE.width, isLandscape: true }, '01-landscape.png'], [PHONE, null]]) {
        await page.setViewport(view);
        const want = [view.width * view.deviceScaleFactor, view.height * view.deviceScaleFactor];
        await until(`the canvas at ${want.join('x')}`, 30000, async () => {
          const size = await canvasSize();
          return { done: size[0] === want[0] && size[1] === want[1], seen: size };
        });
        if (name) {
          // A few frames at the new size first.
          await page.evaluate(() => new Promise((r) => {
            let n = 0;
            const next = () => (++n >= 4 ? r() : requestAnimationFrame(next));
            requestAnimationFrame(next);
          }));
          assert.ok(drawsLevel(describe(await shot(page, name))), 'the level is not drawn in landscape');
        }
      }
    });

    let before;
    await step('a touch drag on the stick drives, cuts and sells: the picture changes, the balance rises', async () => {
      // Straight ahead: along the path between the first two fields, cutting both edges, into
      // the container at the end of the path, which buys the bag. Pushing on against the
      // container keeps the vehicle there, so the drag may last longer than the drive.
      const from = { x: 195, y: 640 };
      const to = { x: 195, y: 560 };
      // The game's time runs slower than the wall's when frames take longer than its longest
      // step (0.1 s), as they may with software GL: the drive is long enough in game time.
      const speed = await gameSpeed(page);
      measured.framesPerSecond = speed.fps;
      const holdMs = Math.min(180000, Number(process.env.MOWFIELD_WEB_DRIVE_MS || 9000) / speed.share);
      t.diagnostic(`${speed.fps.toFixed(1)} frames a second; driving for ${(holdMs / 1000).toFixed(0)} s`);
      const startImg = await shot(page);
      await drag(page, from, to, holdMs);
      const moved = await shot(page, '02-after-drive.png');
      measured.pictureChange = difference(startImg, moved);
      t.diagnostic(`picture changed by ${measured.pictureChange.toFixed(1)} of 255`);
      assert.ok(measured.pictureChange > 4, `the picture hardly changed (${measured.pictureChange.toFixed(2)} of 255): the drag did not drive`);
      // The sale takes a moment after the vehicle reaches the container: look at the saved
      // balance after each pause; should the vehicle not be there yet (frames slower than
      // measured), drive on the same way and look again.
      for (let look = 0; ; look++) {
        before = await hideAndWaitForSave(page);
        if (before.balance > 0 || look >= 3) break;
        t.diagnostic(`balance ${before.balance} after look ${look + 1}; driving on`);
        await setHidden(page, false);
        await drag(page, from, to, holdMs / 2);
        await new Promise((r) => setTimeout(r, Math.min(60000, 4000 / speed.share)));
      }
      measured.balance = before.balance;
      measured.cut = before.cut;
      t.diagnostic(`saved: balance ${before.balance}, ${before.cut} points cut in ${before.grassFiles} grass files`);
      assert.ok(before.cut > 0, 'no grass point was cut');
      assert.ok(before.balance > 0, `the balance did not rise (saved ${before.balance})`);
    });

    await step('hiding the page saved; a reload restores the balance and the cut', async () => {
      const started = Date.now();
      await page.reload({ waitUntil: 'load' });
      const restored = await waitForLevel(page, started, '03-after-reload.png');
      t.diagnostic(`reloaded in ${restored.seconds.toFixed(1)} s; differs from the fresh start by ${difference(first.img, restored.img).toFixed(1)} of 255`);
      const after = await hideAndWaitForSave(page);
      assert.equal(after.balance, before.balance, 'the balance after the reload');
      // Nothing drove after the reload, so the cut is the one saved before it.
      assert.equal(after.cut, before.cut, 'the cut points after the reload');
      await setHidden(page, false);
    });

    await step('a second tab is refused', async () => {
      const second = await phonePage(browser, logs, 'tab 2');
      try {
        await second.goto(url(server.address), { waitUntil: 'load' });
        const seen = await until('the second tab saying the game is open elsewhere', START_TIMEOUT_MS, async () => {
          const o = await overlays(second);
          return { done: o.blocked && o.blockedText.trim().length > 0, seen: o };
        });
        await second.screenshot({ path: path.join(SHOTS, '04-second-tab.png') });
        t.diagnostic(`second tab says: ${seen.seen.blockedText}`);
        assert.match(seen.seen.blockedText, /another tab|open elsewhere|already open/i);
      } finally {
        await second.close();
      }
      await page.bringToFront();
    });

    await step('offline: after the first load, a reload with the network gone still starts', async () => {
      const cached = await page.evaluate(async () => {
        const active = await Promise.race([navigator.serviceWorker.ready.then(() => true),
          new Promise((r) => setTimeout(() => r(false), 30000))]);
        if (!active) return { names: [], urls: [], active };
        const names = (await caches.keys()).filter((k) => k.startsWith('mowfield-'));
        const urls = [];
        for (const n of names) for (const r of await (await caches.open(n)).keys()) urls.push(new URL(r.url).pathname);
        return { names, urls, active, controlled: !!navigator.serviceWorker.controller };
      });
      assert.ok(cached.active, 'no service worker became active within 30 s');
      assert.ok(cached.controlled, 'the reloaded page is not under the service worker');
      t.diagnostic(`cache ${cached.names.join(', ')}: ${cached.urls.length} files`);
      assert.equal(cached.names.length, 1, 'one cache, of this build');
      for (const f of ['index.html', 'index.js', 'index.wasm', 'manifest.webmanifest']) {
        assert.ok(cached.urls.some((u) => u.endsWith('/' + f)), `${f} is not cached`);
      }
      offlineAddress = server.address;
      await server.stop();
      server = null;
      await page.setOfflineMode(true);
      const started = Date.now();
      await page.reload({ waitUntil: 'load' });
      const offline = await waitForLevel(page, started, '05-offline.png');
      t.diagnostic(`started offline in ${offline.seconds.toFixed(1)} s`);
    });
    await step('a new build replaces the old one in the cache', async () => {
      const next = fs.mkdtempSync(path.join(os.tmpdir(), 'mowfield-next-build-'));
      try {
        fs.cpSync(WEB_DIR, next, { recursive: true });
        fs.appendFileSync(path.join(next, 'index.js'), '\n// the next build\n');
        execFileSync(path.join(ROOT, 'scripts', 'web-page'), [next], { stdio: 'ignore' });
        const build = /const BUILD = '([0-9a-f]+)'/.exec(fs.readFileSync(path.join(next, 'sw.js'), 'utf8'));
        assert.ok(build, 'scripts/web-page did not stamp the next build');
        server = await serve(next, Number(new URL(offlineAddress).port));
        await page.setOfflineMode(false);
        // The browser looks for a new service worker at a navigation; the new one caches its
        // build and deletes the old cache.
        await page.reload({ waitUntil: 'load' });
        const seen = await until('the next build\'s cache in place of the old one', SAVE_TIMEOUT_MS, async () => {
          const { names, workers } = await page.evaluate(async () => {
            const reg = await navigator.serviceWorker.getRegistration();
            const state = (w) => (w ? `${w.state} ${new URL(w.scriptURL).pathname}` : '-');
            return {
              names: (await caches.keys()).filter((k) => k.startsWith('mowfield-')),
              workers: reg ? `installing ${state(reg.installing)}, waiting ${state(reg.waiting)}, active ${state(reg.active)}` : 'none',
            };
          });
          const asked = server.requests.filter((r) => r.endsWith('/sw.js')).length;
          return { done: names.length === 1 && names[0] === `mowfield-${build[1]}`, seen: { names, workers, asked } };
        }, 1000);
        t.diagnostic(`caches now: ${seen.seen.names.join(', ')}`);
      } finally {
        fs.rmSync(next, { recursive: true, force: true });
      }
    });
  } finally {
    fs.writeFileSync(path.join(SHOTS, 'page-log.txt'), logs.join('\n') + '\n');
    fs.writeFileSync(path.join(SHOTS, 'measured.json'), JSON.stringify(measured, null, 2) + '\n');
    await browser.close();
    if (server) await server.stop();
    fs.rmSync(profile, { recursive: true, force: true });
  }
});
