// The page's figures in headless Chromium at a phone's size (844 x 390 CSS pixels at device pixel
// ratio 3), printed, never judged:
//  - page start to the first frame drawn with all of its art (navigation start to that frame),
//    over several loads with the browser's cache off;
//  - frame times with 300 elements drawn (the idle machine and moving sprites of the game's art):
//    the game's part (the tree walk and the drawing commands), the canvas calls, and the canvas
//    calls again with each frame's canvas rasterised before the time is taken (Chromium would
//    otherwise finish rasterising after the frame);
//  - frame times during spins of the machine alone (drawn again only where it changes);
//  - the first spin of a session beside the second with the CPU slowed 4x: the worst time between
//    frames and the frames over 34 ms (two frames at 60 Hz);
//  - the page's files over the wire (gzip, as web/serve.mjs sends them) and unpacked.
// usage: scripts/web build && node bench/web_bench.mjs [--page build-web] [--loads 7]
import { readFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { gzipSync, brotliCompressSync } from 'node:zlib';
import { Browser, serve } from '../web/test/browser.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const root = join(here, '..');
const arg = (name, fallback) => {
  const i = process.argv.indexOf(name);
  return i > 0 ? process.argv[i + 1] : fallback;
};
const pageDir = arg('--page', join(root, 'build-web'));
const loads = Number(arg('--loads', 7));
const ELEMENTS = 300;
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));


function pct(values, p) {
  const v = [...values].sort((a, b) => a - b);
  return v[Math.min(v.length - 1, Math.ceil((p / 100) * v.length) - 1)];
}
const f1 = (x) => x.toFixed(1);
const f2 = (x) => x.toFixed(2);
const kb = (n) => `${(n / 1024).toFixed(0)} KiB`;

const keyOf = (b) => async (k, code, vk) => {
  await b.cdp('Input.dispatchKeyEvent', { type: 'keyDown', key: k, code, windowsVirtualKeyCode: vk });
  await b.cdp('Input.dispatchKeyEvent', { type: 'keyUp', key: k, code, windowsVirtualKeyCode: vk });
};

/// The first spin of a session and the second, the CPU slowed 4x: a fresh browser and page
/// (nothing saved, nothing drawn before) at the maximum bet. The first spin is the first time the
/// reels turn (and the art they show then is drawn), the second is the same machine once that art
/// is made; both are seed 7's, so each run plays the same two spins. aheadOn false: the page
/// rasterises nothing ahead, for comparison.
async function firstAndSecond(url, aheadOn) {
  const b = await Browser.open({ width: 844, height: 390, dpr: 3, touch: true });
  try {
    if (!aheadOn) {
      await b.cdp('Page.addScriptToEvaluateOnNewDocument',
        { source: 'window.zestrelOptions = { ahead: false };' });
    }
    const key = keyOf(b);
    await b.goto(`${url}index.html?seed=7`);
    await b.run('return zestrel.ready.then(() => zestrel.frameReady())');
    await sleep(8000); // the opening has played, and the page has had its idle time
    await key('ArrowUp', 'ArrowUp', 38);
    await sleep(1500);
    const ahead = await b.run('return {made: ZP.aheadCount, budget: ZP.rasterBudget()}');
    await b.cdp('Emulation.setCPUThrottlingRate', { rate: 4 });
    const slowSpin = async () => {
      // (a script the driver waits for would hold the key back until it ends)
      await b.run('window.__spin = zestrel.benchFrames(100000, true, 7000)');
      await key(' ', 'Space', 32);
      const r = await b.run('return window.__spin');
      await sleep(3000);
      return r;
    };
    const first = await slowSpin();
    const second = await slowSpin();
    return { first, second, ahead };
  } finally {
    await b.close();
  }
}

async function main() {
  const server = await serve(pageDir);
  const b = await Browser.open({ width: 844, height: 390, dpr: 3, touch: true });
  try {
    await b.cdp('Network.enable');
    await b.cdp('Network.setCacheDisabled', { cacheDisabled: true });
    // Every load from the network: the service worker would serve the later ones from its cache.
    await b.cdp('Network.setBypassServiceWorker', { bypass: true });

    // --- page start to first frame ---
    const firsts = [];
    let marks = null, transfer = null;
    for (let i = 0; i < loads; ++i) {
      await b.goto(`${server.url}index.html?seed=7`);
      const r = await b.run(`return zestrel.ready.then(() => zestrel.frameReady()).then(() => ({
        first: ZP.firstFrameMs, marks: ZP.marks,
        files: performance.getEntriesByType('resource').map((e) => [e.name.split('/').pop(),
          e.transferSize, e.encodedBodySize, e.decodedBodySize]) }))`);
      firsts.push(r.first);
      if (i === loads - 1) {
        marks = r.marks;
        transfer = r.files;
      }
    }
    console.log(`first frame (page start to the first frame with all its art, ${loads} loads): ` +
      `median ${f1(pct(firsts, 50))} ms, slowest ${f1(Math.max(...firsts))} ms ` +
      `(target: under 1000 ms)`);
    console.log(`  last load: runtime ready ${f1(marks.runtime)} ms, faces ${f1(marks.faces)} ms, ` +
      `first drawing ${f1(marks.firstDraw)} ms`);

    // --- frame times with 300 elements ---
    await b.run(`return new Promise((r) => setTimeout(r, 6000))`); // the opening has played
    const drawn = (await b.run('return zestrel.stats()')).draws;
    await b.run('zestrel.benchSprites(arguments[0])', Math.max(0, ELEMENTS - drawn));
    await sleep(1500); // every sprite's rasters made
    const plain = await b.run('return zestrel.benchFrames(600, false)');
    const flushed = await b.run('return zestrel.benchFrames(600, true)');
    const now = (await b.run('return zestrel.stats()')).draws;
    const line = (name, rows, k) => {
      const v = rows.map((r) => r[k]);
      return `${name}: p50 ${f2(pct(v, 50))} ms, p99 ${f2(pct(v, 99))} ms, max ${f2(Math.max(...v))} ms`;
    };
    console.log(`frame time with ${now} elements drawn (${drawn} of the idle machine, the rest ` +
      `sprites of its art moving at every frame), 600 frames on a canvas of ` +
      `${(await b.run('return zestrel.stats().canvas')).join(' x ')} pixels; Chromium with ` +
      `--disable-gpu rasterises the canvas in software on the page's thread:`);
    console.log('  ' + line('the game\'s frame (tree walk, commands)', plain, 0) +
      ' (target: p99 under 4 ms)');
    console.log('  ' + line('the canvas calls (with what Chromium rasterises during them)', plain, 1));
    console.log('  ' + line('the canvas calls and the canvas rasterised', flushed, 1));
    console.log('  ' + line('between frames', plain.slice(1), 2));

    // --- a spin: the machine alone, drawn again only where it changes ---
    await b.run('zestrel.benchSprites(0)');
    const key = keyOf(b);
    await key('ArrowUp', 'ArrowUp', 38); // the maximum bet and lines
    await sleep(500);
    const spins = [];
    for (let i = 0; i < 3; ++i) {
      await key(' ', 'Space', 32);
      spins.push(await b.run('return zestrel.benchFrames(90, true)'));
      await sleep(6000); // the spin and its win display end
    }
    const spun = spins.flat();
    const partial = spun.filter((r) => r[3] === 1).length;
    console.log(`a spin with the maximum bet (3 spins, their first 90 frames each, ${partial} of ` +
      `${spun.length} drawn only where they changed):`);
    console.log('  ' + line('the game\'s frame (tree walk, commands)', spun, 0));
    console.log('  ' + line('the canvas calls and the canvas rasterised', spun, 1));

    const jank = (rows) => {
      const gaps = rows.map((r) => r[2]);
      const made = rows.reduce((n, r) => n + r[4], 0);
      return `worst frame ${f1(Math.max(...gaps))} ms, ${gaps.filter((g) => g > 34).length} of ` +
        `${gaps.length} frames over 34 ms, ${made} art rasters made by the frames themselves`;
    };
    console.log('the first spin of a session and the second, the CPU slowed 4x (ms between frames ' +
      'drawn over 7 s from the press; target: the first as smooth as the second):');
    for (const aheadOn of [true, false]) {
      const { first, second, ahead } = await firstAndSecond(server.url, aheadOn);
      console.log(aheadOn ? `  as the page plays (${ahead.made} rasters made ahead in idle time ` +
        `before the first spin, within a budget of ${(ahead.budget / (1 << 20)).toFixed(0)} M pixels):`
        : '  with nothing rasterised ahead (window.zestrelOptions = {ahead: false}), for comparison:');
      console.log(`    first spin: ${jank(first)}`);
      console.log(`    second spin: ${jank(second)}`);
    }

    // --- the files over the wire ---
    let wire = 0, raw = 0, gz = 0, br = 0;
    const rows = [];
    for (const name of ['index.html', 'zestrel.js', 'zestrel.wasm', 'zestrel.data']) {
      const data = readFileSync(join(pageDir, name));
      const g = gzipSync(data, { level: 9 }).length, bz = brotliCompressSync(data).length;
      const t = transfer.find((e) => e[0] === name || (name === 'index.html' && e[0] === ''));
      raw += data.length;
      gz += g;
      br += bz;
      rows.push(`  ${name}: ${kb(data.length)}, gzip ${kb(g)}, brotli ${kb(bz)}`);
    }
    for (const e of transfer) wire += e[1];
    console.log(`page files: ${kb(raw)} unpacked, gzip ${kb(gz)}, brotli ${kb(br)} ` +
      `(target: under 5 MiB compressed); the browser took ${kb(wire)} over the wire for its ` +
      `requests after the page (${transfer.map((e) => e[0]).join(', ')})`);
    rows.forEach((r) => console.log(r));
  } finally {
    await b.close();
    server.proc.kill();
  }
}

main().catch((e) => {
  console.error(e.stack || e);
  process.exit(1);
});
