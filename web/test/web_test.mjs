// The page in headless Chromium against the desktop's headless runner:
//  - scripts through window.zestrel.runScript print, line by line, what
//    `zestrel --headless --seed N --script` prints (a page reload between the parts of a case,
//    the desktop's program started again on the same data folder), also on a page whose own game
//    has started and written its record;
//  - the game played in the page takes touch swipes and taps, keys, the first gesture's sound and
//    the page hidden (focus lost, the store flushed) as a phone gives them;
//  - the page as a phone's app (web/test/phone.mjs): in portrait the hint takes every input;
//    every finger's target measured in CSS pixels on a 740 x 360 screen; EXIT ends the game and a
//    tap starts it again; the screen stays on while the reels turn; wins buzz (not under reduced
//    motion); storage full (the player told, nothing written lost, the save retried), a damaged
//    record kept aside with one console line, persistence asked for; offline play after a first
//    visit and the next build taken at the next start; the safe-area insets; a large high-DPI
//    screen's capped canvas;
//  - with --shots DIR, screenshots at a phone's size to look at.
// usage: node web/test/web_test.mjs --native build/zestrel --page build-web [--shots DIR]
import { spawnSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync, existsSync, mkdirSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { Browser, serve } from './browser.mjs';
import * as phone from './phone.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const root = join(here, '..', '..');
const arg = (name, fallback) => {
  const i = process.argv.indexOf(name);
  return i > 0 ? process.argv[i + 1] : fallback;
};
const native = arg('--native', join(root, 'build', 'zestrel'));
const pageDir = arg('--page', join(root, 'build-web'));
const shots = arg('--shots', null);
const STORE_KEY = phone.STORE_KEY;

// Each case: its seed and its parts, with a page reload (the desktop: the program started again)
// between parts; store "page": the scripts run on the page's own store, else each from an empty
// one; live: the page's own game starts first (and writes its record, dated by the real clock).
const cases = [
  {
    name: 'a losing spin, a win with its display, a free-spin series, a bonus',
    seed: 5,
    parts: ['play.txt'],
  },
  {
    name: 'saved, the page reloaded, restored',
    seed: 11,
    parts: ['save.txt', 'restore.txt'],
    store: 'page',
  },
  { name: 'a window and its paging', seed: 3, parts: ['window.txt'] },
  {
    name: 'on a page whose own game has started and saved, as a bug report would run it',
    seed: 5,
    parts: ['play.txt'],
    live: true,
  },
];
// The page's own game starts only where the address asks (?live): elsewhere each script starts
// from the store the test leaves.
const NO_AUTOSTART =
  'if (!/[?&]live\\b/.test(location.search)) window.zestrelOptions = { autostart: false };';
// The phone's motor, its screen lock and the storage's persistence, recorded.
const PHONE_STUBS = `
  window.__phone = { buzz: [], wake: [], persist: 0 };
  Object.defineProperty(navigator, 'vibrate', { configurable: true,
    value: (p) => { window.__phone.buzz.push(p); return true; } });
  Object.defineProperty(navigator, 'wakeLock', { configurable: true, value: {
    request: (type) => {
      window.__phone.wake.push('request ' + type);
      return Promise.resolve({ addEventListener() {},
        release: () => { window.__phone.wake.push('release'); return Promise.resolve(); } });
    } } });
  if (navigator.storage) {
    Object.defineProperty(navigator.storage, 'persisted', { configurable: true,
      value: () => Promise.resolve(false) });
    Object.defineProperty(navigator.storage, 'persist', { configurable: true,
      value: () => { ++window.__phone.persist; return Promise.resolve(true); } });
  }`;

let passed = 0, failed = 0;
function report(ok, name, detail = '') {
  if (ok) ++passed;
  else ++failed;
  console.log(`${ok ? 'ok' : 'FAIL'} - ${name}${!ok && detail ? '\n' + detail : ''}`);
}

function desktop(seed, dataDir, script, home) {
  const r = spawnSync(native, ['--headless', '--seed', String(seed), '--data-dir', dataDir,
    '--script', script], { encoding: 'utf8', env: { ...process.env, HOME: home, XDG_DATA_HOME: home } });
  if (r.status !== 0) throw new Error(`${native} ${script}: exit ${r.status}: ${r.stderr}`);
  return r.stdout;
}

function firstDifference(a, b) {
  const x = a.split('\n'), y = b.split('\n');
  for (let i = 0; i < Math.max(x.length, y.length); ++i) {
    if (x[i] !== y[i]) {
      const cut = (s) => (s === undefined ? '(no line)' : s.length > 600 ? s.slice(0, 600) + '...' : s);
      return `  output line ${i + 1} differs (of ${x.length} and ${y.length})\n` +
        `  desktop: ${cut(x[i])}\n  page:    ${cut(y[i])}`;
    }
  }
  return '';
}


const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const { ready, until, touch } = phone;

/// An element's box on the 960 x 540 canvas, from the runner's tree.
function stageBox(tree, name) {
  let found = null;
  (function walk(n, ox, oy, sx, sy, shown) {
    const [x, y, w, h] = n.g;
    const [ksx, ksy] = n.s || [1, 1];
    const px = ox + x * sx, py = oy + y * sy, nsx = sx * ksx, nsy = sy * ksy;
    const vis = shown && n.v !== false;
    if (n.n === name && vis && !found) found = { x: px, y: py, w: w * nsx, h: h * nsy };
    for (const c of n.c || []) walk(c, px, py, nsx, nsy, vis);
  })(tree, 0, 0, 1, 1, true);
  return found;
}

/// Where the 960 x 540 play area lies on the page: fitted in the middle of the window's safe
/// area on the canvas, which covers the window.
async function canvasRect(b) {
  return b.run('return zestrel.playArea()');
}


async function main() {
  if (!existsSync(native)) throw new Error(`no desktop program at ${native}`);
  const work = mkdtempSync(join(tmpdir(), 'zestrel-web-test-'));
  const server = await serve(pageDir);
  let b = null;
  try {
    b = await Browser.open({ width: 844, height: 390, dpr: 3, touch: true });
    if (shots) mkdirSync(shots, { recursive: true });
    await b.cdp('Page.addScriptToEvaluateOnNewDocument', { source: NO_AUTOSTART });
    await b.cdp('Page.addScriptToEvaluateOnNewDocument', { source: PHONE_STUBS });

    // --- scripts: the page against the desktop ---
    for (const [n, c] of cases.entries()) {
      const files = c.parts.map((p) => join(here, 'scripts', p));
      const data = join(work, `data-${n}`);
      mkdirSync(data, { recursive: true });
      const want = files.map((f) => desktop(c.seed, data, f, work)).join('');
      let got = '';
      await b.goto(`${server.url}index.html${c.live ? '?live' : ''}`);
      await ready(b);
      if (c.live) {
        await until(b, 'return zestrel.stats().started && localStorage.length > 0',
          'the page\'s own game to start and save');
      } else {
        await b.run('localStorage.clear()');
      }
      for (let i = 0; i < files.length; ++i) {
        if (i > 0) {
          await b.reload();
          await ready(b);
        }
        got += await b.run('return zestrel.runScript(arguments[0], ' +
          '{seed: arguments[1], store: arguments[2]})',
        readFileSync(files[i], 'utf8'), c.seed, c.store || 'empty');
      }
      const diff = firstDifference(want, got);
      const lines = want.split('\n').length - 1;
      // A script that does not run on the desktop either proves nothing.
      const errors = want.split('\n').filter((l) => l.startsWith('{"error"'));
      report(!diff && lines > 0 && errors.length === 0, `${c.name}: ${lines} lines as on the desktop`,
        diff || errors.map((l) => '  the desktop: ' + l).join('\n'));
    }

    // --- the game played in the page ---
    await b.goto(`${server.url}index.html?seed=7`);
    await ready(b);
    await b.run('localStorage.clear(); zestrel.start()');
    await until(b, 'return zestrel.stats().started', 'the game to start');
    await b.run('return zestrel.frameReady()');
    // From here on every frame drawn in part is checked against the whole frame drawn afresh.
    await b.run('ZP.checkDamage = true');
    const hint = () => b.run(`return getComputedStyle(document.getElementById('sound')).display`);
    const before = await b.run('return zestrel.stats().audio');
    const hintBefore = await hint();
    const rect = await canvasRect(b);
    const at = (x, y) => ({ x: rect.x + (x * rect.w) / 960, y: rect.y + (y * rect.h) / 540 });
    const swipe = (x0, y0, x1, y1) => touch(b, [0, 0.25, 0.5, 0.75, 1].map((t) =>
      at(x0 + (x1 - x0) * t, y0 + (y1 - y0) * t)));
    const q = (line) => b.run('return zestrel.query(arguments[0])', line);
    const deskLive = (script) => {
      const f = join(work, 'live.txt');
      writeFileSync(f, script);
      const d = join(work, 'data-live-' + Math.random().toString(36).slice(2));
      mkdirSync(d);
      return desktop(7, d, f, work);
    };

    await swipe(480, 330, 480, 180);
    const up = await q('show betBox linesBox totalBetBox');
    report(up === deskLive('swipe up\nshow betBox linesBox totalBetBox\n'),
      'a touch swipe up is the desktop\'s up swipe (maximum bet and lines)', '  page: ' + up);

    const tree = JSON.parse(await q('tree')).tree;
    const bet = stageBox(tree, 'betBtn');
    if (!bet) throw new Error('no betBtn in the tree');
    const c = at(bet.x + bet.w / 2, bet.y + bet.h / 2);
    await touch(b, [c, c]);
    const tapped = await q('show betBox totalBetBox');
    report(tapped === deskLive('swipe up\npress betBtn\nshow betBox totalBetBox\n'),
      'a touch tap on BET is a press on it', '  page: ' + tapped);

    const started = await until(b, 'return zestrel.stats().audio === "running"', 'the sound', 5000)
      .then(() => true, () => false);
    const hintAfter = await hint();
    report(before === 'suspended' && hintBefore === 'block' && started && hintAfter === 'none',
      'the page says to tap for sound, and the first gesture starts it',
      `  audio before: ${before}, hint before: ${hintBefore}, started: ${started}, hint after: ${hintAfter}`);

    await b.cdp('Input.dispatchKeyEvent', { type: 'keyDown', key: 'ArrowLeft', code: 'ArrowLeft',
      windowsVirtualKeyCode: 37 });
    await b.cdp('Input.dispatchKeyEvent', { type: 'keyUp', key: 'ArrowLeft', code: 'ArrowLeft',
      windowsVirtualKeyCode: 37 });
    const left = await q('show creditBtn');
    report(left === deskLive('swipe up\npress betBtn\nkey Left\nshow creditBtn\n'),
      'the Left key steps the credit value down, as on the desktop', '  page: ' + left);

    // A spin by a touch swipe down: the reels turn, and only what changes is drawn again.
    await swipe(480, 200, 480, 350);
    await sleep(3000);
    // A few sprites moving over the machine for a second, then gone: where they were is drawn
    // again too.
    await b.run('zestrel.benchSprites(4)');
    await sleep(1000);
    await b.run('zestrel.benchSprites(0)');
    await sleep(300);
    const drawn = await b.run('return { partial: ZP.partialFrames, frames: ZP.frames, ' +
      'mismatches: ZP.damageMismatches, last: ZP.lastMismatch }');
    report(drawn.partial > 20 && drawn.mismatches === 0,
      `frames drawn in part only where they changed, each as the whole frame would be ` +
      `(${drawn.partial} of ${drawn.frames})`, '  ' + JSON.stringify(drawn));
    await b.run('ZP.checkDamage = false');

    // The spin, once paid, is the first of the last games, as on the desktop.
    await until(b, 'return JSON.parse(zestrel.query("history")).history.length > 0',
      'the spin to be paid', 15000).catch(() => {});
    const games = await q('history');
    report(JSON.parse(games).history.length === 1 &&
      games === deskLive('swipe up\npress betBtn\nkey Left\nswipe down\nwait 9000\nhistory\n'),
    'the page\'s last games read as on the desktop (history)', '  page: ' + games.slice(0, 300));

    // Hidden: the page as a phone leaves it.
    const hidden = await b.run(`
      localStorage.removeItem(arguments[0]);
      const set = (h) => {
        Object.defineProperty(document, 'hidden', { configurable: true, get: () => h });
        Object.defineProperty(document, 'visibilityState', { configurable: true,
          get: () => (h ? 'hidden' : 'visible') });
        document.dispatchEvent(new Event('visibilitychange'));
      };
      set(true);
      const item = localStorage.getItem(arguments[0]);
      const stored = zestrel.query('store');
      return new Promise((r) => setTimeout(r, 200)).then(() => {
        const audio = zestrel.stats().audio;
        set(false);
        return { item, stored, audio };
      });`, STORE_KEY);
    const same = hidden.item !== null &&
      JSON.stringify(JSON.parse(hidden.item)) === JSON.stringify(JSON.parse(hidden.stored));
    report(same && hidden.audio === 'suspended',
      'the page hidden: the store flushed to the browser\'s storage and the sound held',
      `  item: ${String(hidden.item).slice(0, 200)}\n  audio: ${hidden.audio}`);

    const spun = await b.run(`return new Promise((r) => setTimeout(r, 300)).then(() => zestrel.stats())`);
    report(spun.synthMs > 0, `sounds synthesised once heard (${spun.synthMs.toFixed(0)} ms so far)`);
    // The module's mix is what the page plays: it was pulled while the reels turned, it sounded,
    // and its limiter kept it under -1 dBFS (0.891).
    report(spun.mixedFrames > 0 && spun.mixPeak > 0.01 && spun.mixPeak < 0.891,
      `the page plays the module's mix (${spun.mixedFrames} frames, peak ${spun.mixPeak.toFixed(3)})`);

    // The banner ad: a tap opens its app's https link from the maker's data, in a new tab.
    const links = await b.run(`
      window.__opened = [];
      window.open = function (url, target, features) {
        window.__opened.push([url, target, features]);
        return null;
      };
      return true;`);
    const banner = at(480, 25);
    await touch(b, [banner, banner]);
    const opened = await b.run('return window.__opened');
    const maker = JSON.parse(readFileSync(join(root, 'assets', 'maker.json'), 'utf8')
      .replace(/^\s*\/\/.*$/gm, ''));
    const appLinks = maker.apps.map((a) => a.link);
    report(links && opened.length === 1 && appLinks.includes(opened[0][0]) &&
      opened[0][1] === '_blank' && /noopener/.test(opened[0][2]),
      'a tap on the banner ad opens its app\'s store link (assets/maker.json), in a new tab',
      '  opened: ' + JSON.stringify(opened));

    // The die, by motion: seed 263's first spin at the maximum bet is let-it-ride. The first tap
    // while the die waits asks for motion where the browser wants that asked (stubbed here), and a
    // shake from the device's motion sensor (DevTools' sensor readings) rolls it.
    // The sensors are there before the page listens (as a phone's are), their readings later.
    const sensors = ['accelerometer', 'linear-acceleration', 'gyroscope'];
    for (const type of sensors) await b.cdp('Emulation.setSensorOverrideEnabled', { enabled: true, type });
    await b.goto(`${server.url}index.html?seed=263`);
    await ready(b);
    await b.run('localStorage.clear(); zestrel.start()');
    await until(b, 'return zestrel.stats().started', 'the game to start');
    await swipe(480, 330, 480, 180);
    await swipe(480, 180, 480, 330);
    await until(b, 'return JSON.parse(zestrel.query("show letItRide")).letItRide.visible',
      'let-it-ride', 10000);
    await b.run(`window.__asked = 0;
      DeviceMotionEvent.requestPermission = () => { ++window.__asked; return Promise.resolve('granted'); };`);
    const inert = at(20, 525);
    await touch(b, [inert, inert]);
    await touch(b, [inert, inert]);
    const asked = await b.run('return window.__asked');
    const die = async () => JSON.parse(await q('tree letItRide.dice'));
    const waiting = await die();
    const reading = async (x, y, z) => {
      await b.cdp('Emulation.setSensorOverrideReadings', { type: 'accelerometer', reading: { xyz: { x, y, z } } });
      await b.cdp('Emulation.setSensorOverrideReadings', { type: 'linear-acceleration', reading: { xyz: { x: 0, y: 0, z: 0 } } });
      await b.cdp('Emulation.setSensorOverrideReadings', { type: 'gyroscope', reading: { xyz: { x: 0, y: 0, z: 0 } } });
    };
    await reading(0, 9.8, 0.5); // held still in the hand
    const accel = await until(b, 'return zestrel.stats().accelerometer', 'a motion reading', 5000)
      .then(() => true, () => false);
    await sleep(200);
    const still = await die();
    const listens = (t) => t.tree.p !== undefined && t.accel.length > 0;
    await reading(19.6, 9.8, 0.5); // shaken along its length: 2 g
    const end = Date.now() + 5000;
    let shaken = await die();
    while (listens(shaken) && Date.now() < end) {
      await sleep(50);
      shaken = await die();
    }
    for (const type of sensors) await b.cdp('Emulation.setSensorOverrideEnabled', { enabled: false, type });
    report(asked === 1 && listens(waiting) && listens(still) && !listens(shaken) && accel,
      'the die: motion asked for once at the first tap, a still phone does not roll it, a shake does',
      `  asked ${asked}; listens: waiting ${listens(waiting)}, still ${listens(still)}, ` +
      `shaken ${listens(shaken)}; accelerometer ${accel}`);

    // Landscape: the canvas over the whole screen, backed by its device pixels (the play area in
    // its middle, the scenes running on beside it).
    const box = await b.run(`const c = document.getElementById('canvas');
      const r = c.getBoundingClientRect();
      return { w: r.width, h: r.height, x: r.left, y: r.top, pw: c.width, ph: c.height,
        dpr: devicePixelRatio, vw: innerWidth, vh: innerHeight,
        turn: getComputedStyle(document.getElementById('turn')).display };`);
    const fits = box.w === box.vw && box.h === box.vh && box.x === 0 && box.y === 0 &&
      box.pw === Math.round(box.w * box.dpr) && box.ph === Math.round(box.h * box.dpr) &&
      box.turn === 'none';
    report(fits, `landscape: the canvas over the screen and backed by device pixels ` +
      `(${box.w} x ${box.h} at ${box.dpr}: ${box.pw} x ${box.ph})`, '  ' + JSON.stringify(box));
    // Portrait: the page asks to turn the phone.
    await b.cdp('Emulation.setDeviceMetricsOverride', { width: 390, height: 844,
      deviceScaleFactor: 3, mobile: true, screenOrientation: { type: 'portraitPrimary', angle: 0 } });
    await sleep(200);
    const portrait = await b.run(`return getComputedStyle(document.getElementById('turn')).display`);
    if (shots) writeFileSync(join(shots, 'portrait.png'), await b.screenshot());
    await b.cdp('Emulation.clearDeviceMetricsOverride');
    report(portrait === 'flex', 'portrait on a phone: the page asks to turn it', '  ' + portrait);

    const logs = await b.call('POST', b.s('/se/log'), { type: 'browser' }).catch(() => []);
    const warnings = logs.filter((l) => /zestrel:|Uncaught|Error/.test(l.message));
    report(warnings.length === 0, 'no art, face or script missing in the page',
      warnings.map((l) => '  ' + l.message).join('\n'));

    // --- the page as a phone's app ---
    await phone.portraitTakesEveryInput(b, server.url, report);
    await phone.fingerTargets(b, server.url, report);
    await phone.exitAndStartAgain(b, server.url, report);
    await phone.wakeLockAndBuzz(b, server.url, report);
    await phone.safeArea(b, server.url, report);
    const large = await Browser.open({ width: 2560, height: 1440, dpr: 2, touch: false });
    try {
      await large.cdp('Page.addScriptToEvaluateOnNewDocument', { source: NO_AUTOSTART });
      await phone.cappedCanvas(large, server.url, report);
    } finally {
      await large.close();
    }
    await phone.storageFull(b, server.url, report);
    await phone.damagedRecordKeptAside(b, server.url, report);
    const late = (await b.call('POST', b.s('/se/log'), { type: 'browser' }).catch(() => []))
      .filter((l) => /Uncaught|Error/.test(l.message));
    report(late.length === 0, 'no script error in the page as an app',
      late.map((l) => '  ' + l.message).join('\n'));
    await phone.offline(b, pageDir, report);

    if (shots) await screenshots(b, server.url, shots);
  } finally {
    if (b) await b.close();
    server.proc.kill();
    rmSync(work, { recursive: true, force: true });
  }
}

/// Screenshots at a phone's size, each the end of a script (the page shows a script's game where
/// its script ended): the idle machine, a win on show, bonus games, a window, the options and the
/// autoplay panel.
const scenes = [
  { name: 'idle', seed: 5, script: 'wait 3000\n' },
  { name: 'win', seed: 5, file: 'play.txt', until: 'show winnerBox line01 line02 line03' },
  { name: 'bonus-wheel', seed: 5, file: 'play.txt', until: 'tree spinWheel' },
  { name: 'bonus-let-it-ride', seed: 5, file: 'play.txt', until: 'show letItRide.winningsBox badRollBox' },
  { name: 'window', seed: 3, file: 'window.txt', until: '# shot' },
  { name: 'options', seed: 3, script: 'press menuBtn\npress menu.btn02\n' },
  { name: 'autoplay', seed: 3, script: 'press autoBtn\n' },
];

async function screenshots(b, url, dir) {
  mkdirSync(dir, { recursive: true });
  for (const s of scenes) {
    let script = s.script;
    if (s.file) {
      const f = join(here, 'scripts', s.file);
      if (!existsSync(f)) continue;
      const lines = readFileSync(f, 'utf8').split('\n');
      const end = lines.indexOf(s.until);
      script = lines.slice(0, end < 0 ? lines.length : end + 1).join('\n') + '\n';
    }
    await b.goto(`${url}index.html`);
    await ready(b);
    await b.run('localStorage.clear(); zestrel.runScript(arguments[0], {seed: arguments[1]});',
      script, s.seed);
    await b.run('return zestrel.frameReady()');
    const file = join(dir, `${s.name}.png`);
    writeFileSync(file, await b.screenshot());
    console.log(`screenshot ${file}`);
  }
}

main().then(() => {
  console.log(`web: ${passed} passed, ${failed} failed`);
  process.exit(failed > 0 ? 1 : 0);
}, (e) => {
  console.error(`web: ${e.stack || e}`);
  console.log(`web: ${passed} passed, ${failed + 1} failed`);
  process.exit(1);
});
