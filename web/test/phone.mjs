// The page as a phone's app, for web_test.mjs: the portrait hint, finger targets at 740 x 360,
// EXIT and the tap that starts again, the screen lock and the buzz of wins, the storage (full,
// damaged, persistence), offline play and the next build, and a large high-DPI screen.
// Each check reports through `report(ok, name, detail)`.
import { copyFileSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { FILES, writeServiceWorker } from '../offline.mjs';
import { serve } from './browser.mjs';

export const STORE_KEY = 'zestrel/com.orvalin.zestrel.json';
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

export async function until(b, body, what, ms = 15000) {
  const end = Date.now() + ms;
  while (Date.now() < end) {
    if (await b.run(body)) return;
    await sleep(50);
  }
  throw new Error(`timed out waiting for ${what}`);
}

export async function ready(b) {
  await b.run('return zestrel.ready.then(() => true)');
}

export async function touch(b, points, stepMs = 16) {
  const [first, ...rest] = points;
  await b.cdp('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [first] });
  for (const p of rest) {
    await sleep(stepMs);
    await b.cdp('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: [p] });
  }
  await b.cdp('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
}

export async function key(b, k, code, vk) {
  await b.cdp('Input.dispatchKeyEvent', { type: 'keyDown', key: k, code, windowsVirtualKeyCode: vk });
  await b.cdp('Input.dispatchKeyEvent', { type: 'keyUp', key: k, code, windowsVirtualKeyCode: vk });
}

/// Touch helpers on the play area as it lies on the page now.
async function canvasAt(b) {
  const r = await b.run('return zestrel.playArea()');
  const at = (x, y) => ({ x: r.x + (x * r.w) / 960, y: r.y + (y * r.h) / 540 });
  return {
    rect: r,
    at,
    tap: (x, y) => touch(b, [at(x, y), at(x, y)]),
    swipe: (x0, y0, x1, y1) => touch(b, [0, 0.25, 0.5, 0.75, 1].map((t) =>
      at(x0 + (x1 - x0) * t, y0 + (y1 - y0) * t))),
  };
}

const q = (b, line) => b.run('return zestrel.query(arguments[0])', line);
const logs = async (b) => (await b.call('POST', b.s('/se/log'), { type: 'browser' }).catch(() => []))
  .map((l) => l.message);

/// The page's game started afresh (an empty store) on a seed.
async function freshGame(b, url, seed) {
  await b.goto(`${url}index.html?seed=${seed}`);
  await ready(b);
  await b.run('localStorage.clear(); zestrel.start()');
  await until(b, 'return zestrel.stats().started', 'the game to start');
  await b.run('return zestrel.frameReady()');
}

async function livePage(b, url, seed) {
  await b.goto(`${url}index.html?live&seed=${seed}`);
  await ready(b);
  await until(b, 'return zestrel.stats().started', 'the page\'s game to start');
  await b.run('return zestrel.frameReady()');
}

// --- the portrait hint ---

export async function portraitTakesEveryInput(b, url, report) {
  await freshGame(b, url, 7);
  const before = await q(b, 'show betBox linesBox spinBox menu');
  await b.cdp('Emulation.setDeviceMetricsOverride', { width: 390, height: 844,
    deviceScaleFactor: 3, mobile: true, screenOrientation: { type: 'portraitPrimary', angle: 0 } });
  await sleep(300);
  const shown = await b.run(`return getComputedStyle(document.getElementById('turn')).display`);
  // What played the game unseen before: a swipe up (maximum bet), a tap where SPIN is, a swipe
  // down (a spin), keys.
  const c = await canvasAt(b);
  await c.swipe(480, 330, 480, 180);
  await c.tap(860, 478);
  await c.tap(60, 92);
  await c.swipe(480, 200, 480, 350);
  await key(b, 'ArrowUp', 'ArrowUp', 38);
  await key(b, ' ', 'Space', 32);
  await sleep(300);
  const during = await q(b, 'show betBox linesBox spinBox menu');
  await b.cdp('Emulation.clearDeviceMetricsOverride');
  await sleep(300);
  const l = await canvasAt(b);
  await l.tap(361, 478); // BET
  const after = await q(b, 'show betBox');
  report(shown === 'flex' && during === before && JSON.parse(after).betBox.text !== '0',
    'portrait on a phone: the hint to turn it takes every tap, swipe and key; back in ' +
    'landscape the game takes them again',
    `  hint ${shown}\n  before: ${before}\n  during: ${during}\n  after: ${after}`);
}

// --- finger targets ---

/// An element by its dotted path in the runner's tree (each name a descendant of the one before,
/// the last visible match, as the runner finds it), with its canvas scale.
function findPath(tree, path) {
  let scope = [{ n: tree, s: 1, shown: true }];
  for (const name of path.split('.')) {
    const found = [];
    for (const at of scope) {
      (function walk(n, s, shown) {
        for (const c of n.c || []) {
          const [ksx] = c.s || [1, 1];
          const vis = shown && c.v !== false;
          if (c.n === name) found.push({ n: c, s: s * ksx, shown: vis });
          walk(c, s * ksx, vis);
        }
      })(at.n, at.s, at.shown);
    }
    if (found.length === 0) return null;
    scope = found;
  }
  return [...scope].reverse().find((f) => f.shown) || null;
}

/// The middle of an element's hit box on the canvas.
function middleOf(tree, path) {
  let found = null;
  (function walk(n, ox, oy, sc, trail) {
    const [ex, ey] = n.g, [k] = n.s || [1, 1];
    const px = ox + ex * sc, py = oy + ey * sc, ns = sc * k;
    const here = trail ? trail + '.' + n.n : n.n;
    if (here.endsWith(path) && n.v !== false && !found) found = { px, py, ns, n };
    for (const c of n.c || []) walk(c, px, py, ns, here);
  })(tree, 0, 0, 1, '');
  if (!found) throw new Error('no ' + path + ' in the tree');
  const [hx, hy, hw, hh] = found.n.hit || [0, 0, found.n.g[2], found.n.g[3]];
  return { x: found.px + (hx + hw / 2) * found.ns, y: found.py + (hy + hh / 2) * found.ns };
}

const RANDOM_BONUS = (game) => `swipe up\ndraws 0 ${(game + 0.5) / 4} 0.75\npress spinBtn\nwait 3500\n`;
const FREE_SPINS = 'swipe up\ndraws 0.999 0.999 0.008621 0.885965 0.133929 0.245455 0.898148 ' +
  '0.367925 0.429825 0.8125 0.518182 0.008197 0.008333 0.110169 0.262712 0.37069 0.482456 0 0 0 0 0\n' +
  'press spinBtn\nwait 7000\n';
const LOSS = 'draws 0.999 0.999 0.008621 0.131579 0.258929 0.372727 0.472222 0.575472 0.008772 ' +
  '0.116071 0.209091 0.401639 0.508333 0.601695 0.008475 0.12931 0.236842 0 0 0 0 0\n' +
  'press spinBtn\nwait 6000\n';
/// Every finger's target of every screen: the script that opens the screen (seed 5, an empty
/// store) and the targets on it.
const TARGETS = [
  { scene: 'the machine', script: '', targets: ['menuBtn', 'paysBtn', 'autoBtn', 'quickBtn',
    'creditBtn', 'linesBtn', 'betBtn', 'spinBtn'] },
  { scene: 'the autoplay panel', script: 'press autoBtn\n', targets: ['spins10', 'spins25',
    'spins50', 'spins100', 'feature', 'winOff', 'win10', 'win25', 'win50', 'cashDown', 'cashUp',
    'startBtn', 'autoBtn.panel.closeBtn'] },
  { scene: 'the menu', script: 'press menuBtn\n', targets: ['menu.btn01', 'menu.btn02',
    'menu.btn03', 'menu.btn04', 'menu.btn05', 'menu.btn06', 'menu.btn07', 'menu.btn08',
    'menu.fbBtn', 'menu.closeBtn'] },
  { scene: 'the history', script: `swipe up\n${LOSS}${LOSS}press menuBtn\npress menu.btn08\n`,
    targets: ['history.nextBtn', 'history.closeBtn'] },
  { scene: 'achievements, page 2', script: 'press menuBtn\npress menu.btn01\n' +
    'press achievements.nextBtn\n', targets: ['achievements.prevBtn', 'achievements.nextBtn',
    'achievements.closeBtn'] },
  { scene: 'options', script: 'press menuBtn\npress menu.btn02\n', targets: ['audioBtn',
    'motionBtn', 'quickSpinBtn', 'vibrationBtn', 'musicSlider', 'effectsSlider',
    'options.page1.btn01', 'options.closeBtn'] },
  { scene: 'the reset\'s question', script: 'press menuBtn\npress menu.btn02\n' +
    'press options.btn01\n', targets: ['options.page2.btn01', 'options.page2.btn02'] },
  { scene: 'help, page 2', script: 'press menuBtn\npress menu.btn03\npress help.nextBtn\n',
    targets: ['help.prevBtn', 'help.nextBtn', 'help.closeBtn'] },
  { scene: 'statistics, page 2', script: 'press menuBtn\npress menu.btn04\n' +
    'press statistics.nextBtn\n', targets: ['statistics.prevBtn', 'statistics.nextBtn',
    'statistics.closeBtn'] },
  { scene: 'the shop, page 2', script: 'press menuBtn\npress menu.btn05\npress shop.nextBtn\n',
    targets: ['shop.btn01', 'shop.btn04', 'shop.prevBtn', 'shop.nextBtn', 'shop.closeBtn'] },
  { scene: 'more apps', script: 'press menuBtn\npress menu.btn06\n',
    targets: ['moreApps.btn01', 'moreApps.closeBtn'] },
  { scene: 'the pays table, page 2', script: 'press paysBtn\npress paytable.nextBtn\n',
    targets: ['paytable.prevBtn', 'paytable.nextBtn', 'paytable.closeBtn'] },
  { scene: 'the free-spin notice', script: FREE_SPINS, targets: ['bonusNotifier.btn'] },
  { scene: 'choose-till-collect', script: RANDOM_BONUS(0), targets: ['item01', 'item15'] },
  { scene: 'the wheel', script: RANDOM_BONUS(1), targets: ['spinWheel.wheel'] },
  { scene: 'let-it-ride', script: RANDOM_BONUS(2), targets: ['letItRide.dice.dice',
    'letItRide.collectBtn'] },
  { scene: 'the game board', script: RANDOM_BONUS(3), targets: ['gameBoard.dice.dice'] },
  { scene: 'the daily reward', script: 'clock 30\nrestart\n', targets: ['rewards.btn01'] },
];
const THUMB = 44; // CSS pixels

export async function fingerTargets(b, url, report) {
  // (The driver's phone emulation comes back with each new page: the screen is set after it.)
  await b.goto(`${url}index.html`);
  await ready(b);
  await b.cdp('Emulation.setDeviceMetricsOverride', { width: 740, height: 360,
    deviceScaleFactor: 4, mobile: true, screenOrientation: { type: 'landscapePrimary', angle: 90 } });
  await sleep(300);
  const screen = await b.run(`const r = zestrel.playArea();
    return {vw: innerWidth, vh: innerHeight, w: r.w, h: r.h}`);
  const cssPerUnit = screen.w / 960;
  const rows = [], missing = [];
  for (const t of TARGETS) {
    const out = await b.run('return zestrel.runScript(arguments[0], {seed: 5})', t.script + 'tree\n');
    const lines = out.trim().split('\n');
    const tree = JSON.parse(lines[lines.length - 1]).tree;
    for (const path of t.targets) {
      const f = findPath(tree, path);
      if (!f || !f.shown || f.n.ip || !(f.n.p || f.n.d)) {
        missing.push(`${t.scene}: ${path}`);
        continue;
      }
      const [, , w, h] = f.n.hit || f.n.g;
      rows.push({ scene: t.scene, path, w: w * f.s * cssPerUnit, h: h * f.s * cssPerUnit });
    }
  }
  await b.cdp('Emulation.clearDeviceMetricsOverride');
  rows.sort((x, y) => Math.min(x.w, x.h) - Math.min(y.w, y.h));
  const small = rows.filter((r) => Math.min(r.w, r.h) < THUMB);
  const fmt = (r) => `${r.scene}: ${r.path} ${r.w.toFixed(1)} x ${r.h.toFixed(1)} px`;
  const least = rows[0];
  report(screen.vw === 740 && screen.vh === 360 && missing.length === 0 && small.length === 0 &&
    rows.length > 0,
  `every finger's target at least ${THUMB} CSS px on a ${screen.vw} x ${screen.vh} screen ` +
    `(the play area ${screen.w} x ${screen.h}; ${rows.length} targets on ${TARGETS.length} screens; ` +
    `the smallest: ${least ? fmt(least) : 'none'})`,
  [...missing.map((m) => '  not a target: ' + m), ...small.map((r) => '  too small: ' + fmt(r))]
    .join('\n'));
  console.log('  the five smallest: ' + rows.slice(0, 5).map(fmt).join('; '));
}

// --- EXIT, the screen kept on, the buzz of wins ---

export async function exitAndStartAgain(b, url, report) {
  await freshGame(b, url, 7);
  const c = await canvasAt(b);
  await c.tap(81, 478); // the credit button: the credit value one up, a change the store keeps
  const kept = JSON.parse(await q(b, 'show creditBtn')).creditBtn.text;
  await c.tap(60, 92); // MENU
  await sleep(200);
  const exit = JSON.parse(await q(b, 'show menu.btn07'))['menu.btn07'];
  const at = middleOf(JSON.parse(await q(b, 'tree')).tree, 'menu.btn07'); // EXIT
  await c.tap(at.x, at.y);
  await sleep(300);
  const ended = await b.run(`return getComputedStyle(document.getElementById('ended')).display`);
  const item = await b.run('return localStorage.getItem(arguments[0])', STORE_KEY);
  const e = await b.run(`const r = document.getElementById('ended').getBoundingClientRect();
    return {x: r.left + r.width / 2, y: r.top + r.height / 2};`);
  await touch(b, [e, e]);
  await until(b, 'return zestrel.stats().started', 'the game to start again', 10000)
    .catch(() => {});
  await sleep(300);
  const again = await b.run(`return {ended: getComputedStyle(document.getElementById('ended')).display,
    started: zestrel.stats().started}`);
  const credit = again.started ? JSON.parse(await q(b, 'show creditBtn')).creditBtn.text : null;
  report(exit.text === 'EXIT' && exit.visible && kept === '2\u00a2' && ended === 'flex' &&
    item !== null && again.ended === 'none' && again.started && credit === kept,
    'EXIT ends the game (saved) and shows a screen whose tap starts it again from the store',
    `  ended ${ended}, stored ${item !== null}, again ${JSON.stringify(again)}, credit ${credit} ` +
    `(was ${kept})`);
}

export async function wakeLockAndBuzz(b, url, report) {
  // Seed 1's first spin at the maximum bet wins 200 (a short buzz); seed 7's 5,700, a big win
  // (the short buzz, then the long one as the celebration starts).
  const spin = async (seed) => {
    await livePage(b, url, seed);
    await key(b, 'ArrowUp', 'ArrowUp', 38); // the maximum bet
    await key(b, ' ', 'Space', 32); // a spin
    await sleep(1500);
    const turning = await b.run('return window.__phone.wake.slice()');
    await until(b, 'return window.__phone.wake.includes("release")', 'the screen let go', 12000)
      .catch(() => {});
    // A big win's celebration waits for the notice of a trophy the win brings.
    await until(b, 'return window.__phone.buzz.length > 1', 'a big win', seed === 7 ? 12000 : 2500)
      .catch(() => {});
    return { turning, after: await b.run('return window.__phone') };
  };
  const small = await spin(1);
  const big = await spin(7);
  report(JSON.stringify(small.turning) === '["request screen"]' &&
    JSON.stringify(small.after.wake) === '["request screen","release"]',
    'the screen is kept on while the reels turn, and let go when they stop',
    `  ${JSON.stringify(small)}`);
  await b.cdp('Emulation.setEmulatedMedia', { features: [{ name: 'prefers-reduced-motion', value: 'reduce' }] });
  const still = await spin(1);
  await b.cdp('Emulation.setEmulatedMedia', { features: [] });
  report(JSON.stringify(small.after.buzz) === '[40]' && JSON.stringify(big.after.buzz) === '[40,400]' &&
    still.after.buzz.length === 0,
    'a win buzzes the phone, a big win longer; nothing under reduced motion',
    `  a win ${JSON.stringify(small.after.buzz)}, a big win ${JSON.stringify(big.after.buzz)}, ` +
    `reduced motion ${JSON.stringify(still.after.buzz)}`);
}

// --- the storage ---

/// A winning spin at the maximum bet (seed 11), then the page as a phone leaves it, and what is on
/// storage.
const WIN = 'swipe up\ndraws 0.999 0.999 0.75 0.149123 0.598214 0.736364 0.490741 0.59434 0.763158 ' +
  '0.330357 0.518182 0.762295 0.408333 0.144068 0.262712 0.37069 0.798246 0 0 0 0 0\n' +
  'press spinBtn\nwait 9000\nshow cashBox\nfocus lost\nstore\n';

export async function storageFull(b, url, report) {
  await b.goto(`${url}index.html`);
  await ready(b);
  await b.run('localStorage.clear()');
  const asked = await b.run('return window.__phone.persist');
  await b.run('return zestrel.runScript("store\\n", {seed: 11, store: "page"})');
  const first = await b.run('return localStorage.getItem(arguments[0])', STORE_KEY);
  // Filled to the last byte: nothing more fits.
  const junk = await b.run(`let n = 0;
    for (const size of [1 << 20, 1 << 16, 1 << 12, 1 << 8, 16, 1]) {
      const v = 'x'.repeat(size);
      for (;;) { try { localStorage.setItem('junk' + n, v); ++n; } catch (e) { break; } }
    }
    return n;`);
  await logs(b);
  const out = (await b.run('return zestrel.runScript(arguments[0], {seed: 11, store: "page"})', WIN))
    .trim().split('\n');
  const shownCash = JSON.parse(out[0]).cashBox.text;
  const storedLine = JSON.parse(out[out.length - 1]);
  const during = await b.run(`return {item: localStorage.getItem(arguments[0]),
    said: getComputedStyle(document.getElementById('unsaved')).display,
    words: document.getElementById('unsaved').textContent.replace(/\\s+/g, ' ').trim()}`, STORE_KEY);
  // Room again: the save is tried again within a few seconds, with what the game had then.
  await b.run('window.__first = arguments[0];' +
    'for (const k of Object.keys(localStorage)) if (k.startsWith("junk")) localStorage.removeItem(k);',
  first);
  await until(b, `return localStorage.getItem('${STORE_KEY}') !== window.__first`,
    'the save tried again', 10000).catch(() => {});
  const later = await b.run('return localStorage.getItem(arguments[0])', STORE_KEY);
  const lines = (await logs(b)).filter((l) => /zestrel:/.test(l));
  const cash = (text) => { try { return JSON.parse(text).cash; } catch { return undefined; } };
  const won = cash(later);
  report(asked >= 1, 'the page asks the browser to keep its storage (navigator.storage.persist)',
    `  asked ${asked} times`);
  report(junk > 0 && during.item === first && JSON.stringify(storedLine) === JSON.stringify(JSON.parse(first)) &&
    during.said === 'block' && /can't be saved/.test(during.words) && cash(first) === 50 &&
    won !== undefined && `$${won.toFixed(2)}` === shownCash &&
    lines.some((l) => /refused to save/.test(l)) && lines.some((l) => /works again/.test(l)),
    'storage full: the player is told once, the game plays on, what was written stays whole, ' +
    'and the save is tried again until it fits',
    `  first ${String(first).slice(0, 80)}\n  during ${JSON.stringify(during).slice(0, 300)}\n` +
    `  shown ${shownCash}, later cash ${won}\n  console: ${lines.join(' | ')}`);
}

export async function damagedRecordKeptAside(b, url, report) {
  const cases = [
    { what: 'cash out of range (-5)', edit: (r) => { r.cash = -5; }, why: /: cash: found -5(\.0+)?, using / },
    { what: 'cash of the wrong kind ("1234.56")', edit: (r) => { r.cash = '1234.56'; },
      why: /: cash: found \\?"1234\.56\\?"/ },
    { what: 'cash past any amount (1e308)', edit: (r) => { r.cash = 1e308; },
      why: /: cash: found 1(\.0+)?e\+?308, using / },
  ];
  const spin = 'press betBtn\npress linesBtn\npress spinBtn\nwait 7000\nstore\n';
  for (const c of cases) {
    await b.goto(`${url}index.html`);
    await ready(b);
    await b.run('localStorage.clear()');
    await b.run('return zestrel.runScript("store\\n", {seed: 11, store: "page"})');
    const record = JSON.parse(await b.run('return localStorage.getItem(arguments[0])', STORE_KEY));
    c.edit(record);
    const damaged = JSON.stringify(record);
    await b.run('localStorage.setItem(arguments[0], arguments[1])', STORE_KEY, damaged);
    await logs(b);
    await b.run('return zestrel.runScript(arguments[0], {seed: 11, store: "page"})', spin);
    const after = await b.run(`return {aside: localStorage.getItem(arguments[0] + '.damaged-1'),
      second: localStorage.getItem(arguments[0] + '.damaged-2'), item: localStorage.getItem(arguments[0])}`,
    STORE_KEY);
    const lines = (await logs(b)).filter((l) => /zestrel:/.test(l));
    const named = lines.filter((l) => l.includes(STORE_KEY + '.damaged-1'));
    let cash;
    try { cash = JSON.parse(after.item).cash; } catch { cash = undefined; }
    report(after.aside === damaged && after.second === null && typeof cash === 'number' && cash >= 0 &&
      lines.length === 1 && named.length === 1 && c.why.test(named[0]),
    `a damaged record (${c.what}) is kept aside before it is replaced, with one console line ` +
    'naming it and why', `  aside ${String(after.aside).slice(0, 80)}\n  item cash ${cash}\n` +
    `  console: ${lines.join(' | ')}`);
  }
}

// --- offline, and the next build ---

export async function offline(b, pageDir, report) {
  const files = FILES;
  const dir = mkdtempSync(join(tmpdir(), 'zestrel-offline-'));
  let server = null;
  const stop = () => new Promise((r) => {
    if (!server) return r();
    server.proc.once('exit', r);
    server.proc.kill();
    server = null;
  });
  try {
    for (const f of [...files, 'sw.js']) copyFileSync(join(pageDir, f), join(dir, f));
    server = await serve(dir);
    const { url, port } = server;
    await livePage(b, url, 7);
    await until(b, `return navigator.serviceWorker.controller !== null &&
      caches.keys().then((k) => k.length === 1 && caches.open(k[0]))
        .then((c) => c && c.keys()).then((r) => r && r.length === ${files.length + 1})`,
    'the build cached', 20000);
    await stop();
    await b.reload();
    await ready(b);
    await until(b, 'return zestrel.stats().started', 'the game to start offline', 15000);
    await b.run('return zestrel.frameReady()');
    await key(b, 'ArrowUp', 'ArrowUp', 38);
    const played = JSON.parse(await q(b, 'show betBox')).betBox.text;
    const served = await b.run(`return performance.getEntriesByType('resource')
      .filter((e) => /zestrel\\.(js|wasm|data)$/.test(e.name)).map((e) => e.transferSize)`);
    report(played === '25' && served.length === 3,
      'offline: a reload after the first visit starts and plays from the service worker\'s cache',
      `  bet ${played}, files ${JSON.stringify(served)}`);

    // The next build: a changed page and its own service worker, on the same address.
    writeFileSync(join(dir, 'index.html'), readFileSync(join(dir, 'index.html'), 'utf8')
      .replace('<title>Zestrel</title>', '<title>Zestrel (next)</title>'));
    writeServiceWorker(dir);
    server = await serve(dir, port);
    await b.reload();
    await ready(b);
    const meanwhile = await b.run('return document.title');
    await until(b, 'return navigator.serviceWorker.getRegistration().then((r) => !!(r && r.waiting))',
      'the next build installed', 20000).catch(() => {});
    await b.goto('about:blank');
    await sleep(500);
    await b.goto(`${url}index.html?live&seed=7`);
    await ready(b);
    const next = await b.run('return document.title');
    const caches = await b.run('return caches.keys()');
    report(meanwhile === 'Zestrel' && next === 'Zestrel (next)' && caches.length === 1,
      'a new build is fetched while the old one plays and taken at the next start (one cache left)',
      `  meanwhile "${meanwhile}", next start "${next}", caches ${JSON.stringify(caches)}`);
  } finally {
    await stop();
    rmSync(dir, { recursive: true, force: true });
  }
}

// --- a large high-DPI screen ---

/// b: a browser of its own, 2560 x 1440 at device pixel ratio 2, a mouse.
export async function cappedCanvas(b, url, report) {
  await freshGame(b, url, 7);
  const box = await b.run(`const c = document.getElementById('canvas'), r = c.getBoundingClientRect();
    return {w: r.width, h: r.height, x: r.left, y: r.top, pw: c.width, ph: c.height,
      area: zestrel.playArea()}`);
  const click = async (x, y) => {
    const a = box.area;
    const px = a.x + (x * a.w) / 960, py = a.y + (y * a.h) / 540;
    for (const type of ['mousePressed', 'mouseReleased'])
      await b.cdp('Input.dispatchMouseEvent', { type, x: px, y: py, button: 'left', clickCount: 1 });
  };
  await click(60, 92); // MENU's middle
  await sleep(200);
  const menu = JSON.parse(await q(b, 'show menu')).menu.visible;
  await click(880, 92); // where PAYS would be: the menu's frame takes it
  await click(912, 94); // the menu's close button
  await sleep(200);
  const closed = JSON.parse(await q(b, 'show menu')).menu.visible;
  const aspect = box.pw / box.ph;
  report(box.pw <= 4096 && box.ph <= 4096 && box.pw === 4096 && Math.abs(aspect - box.w / box.h) < 0.001 &&
    menu === true && closed === false,
    `a large high-DPI screen: the canvas backing capped at 4096 keeps its aspect ` +
    `(${box.pw} x ${box.ph} for ${box.w} x ${box.h} CSS px), and clicks land (MENU opens, its close closes)`,
    `  ${JSON.stringify(box)}, menu ${menu}, closed ${closed}`);
}

// --- the safe area ---

export async function safeArea(b, url, report) {
  await freshGame(b, url, 7);
  await sleep(700); // the opening's fade, when presses wait
  await b.cdp('Emulation.setSafeAreaInsetsOverride', { insets: { top: 0, left: 47, right: 47, bottom: 21 } });
  await sleep(300);
  const r = await b.run(`const c = document.getElementById('canvas').getBoundingClientRect();
    const a = zestrel.playArea();
    return {l: a.x, t: a.y, r: a.x + a.w, b: a.y + a.h, vw: innerWidth, vh: innerHeight,
      canvas: [c.left, c.top, c.width, c.height]}`);
  // A tap in the middle of the play area's MENU button opens the menu there.
  const menuAt = { x: r.l + (60 * (r.r - r.l)) / 960, y: r.t + (92 * (r.b - r.t)) / 540 };
  await touch(b, [menuAt, menuAt]);
  await sleep(300);
  const menu = JSON.parse(await q(b, 'show menu')).menu.visible;
  await b.cdp('Emulation.setSafeAreaInsetsOverride', { insets: {} });
  const [cl, ct, cw, ch] = r.canvas;
  report(r.l >= 47 && r.r <= r.vw - 47 && r.b <= r.vh - 21 && r.t >= 0 &&
    Math.abs((r.r - r.l) / (r.b - r.t) - 16 / 9) < 0.01 &&
    cl === 0 && ct === 0 && cw === r.vw && ch === r.vh && menu === true,
    'the play area keeps out of a phone\'s safe-area insets (the notch, the home-indicator strip), ' +
    'the scenes run on to the screen\'s edges, and a tap lands where it is shown',
    '  ' + JSON.stringify(r) + ' menu ' + menu);
}
