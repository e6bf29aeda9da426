// Headless Chromium through Debian's chromedriver (WebDriver over HTTP, and Chromium's DevTools
// commands through it), with nothing from npm. Chromium is found on the PATH or in
// ZESTREL_CHROMIUM; its driver on the PATH or in ZESTREL_CHROMEDRIVER.
import { spawn, execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { createServer } from 'node:net';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

const here = dirname(fileURLToPath(import.meta.url));

/// Serves the page's folder with web/serve.mjs on 127.0.0.1 (a free port, or the one given):
/// {proc, url, port}.
export function serve(pageDir, port = 0) {
  return new Promise((resolve, reject) => {
    const p = spawn(process.execPath, [join(here, '..', 'serve.mjs'), pageDir, String(port)],
      { stdio: ['ignore', 'pipe', 'inherit'] });
    children.add(p);
    p.once('exit', () => children.delete(p));
    p.once('error', reject);
    p.stdout.on('data', (d) => {
      const m = /http:\/\/127\.0\.0\.1:(\d+)\//.exec(String(d));
      if (m) resolve({ proc: p, url: m[0], port: Number(m[1]) });
    });
  });
}

// --- what this test started, ended with it ---
// The servers, and each driver with the browser it starts in a process group of its own: when the
// test ends, however it ends (an error, ^C, a kill by its caller), none of them is left running.
const children = new Set();
function endChild(p) {
  if (p.exitCode !== null || p.signalCode !== null) return;
  try {
    if (p.group) process.kill(-p.pid, 'SIGKILL');
    else p.kill('SIGKILL');
  } catch {}
}
process.once('exit', () => children.forEach(endChild));
for (const sig of ['SIGINT', 'SIGTERM', 'SIGHUP']) {
  process.once(sig, () => {
    children.forEach(endChild);
    process.kill(process.pid, sig);
  });
}

export function which(name) {
  try {
    return execFileSync('sh', ['-c', `command -v ${name}`], { encoding: 'utf8' }).trim() || null;
  } catch {
    return null;
  }
}

export function findChromium() {
  const chromium = process.env.ZESTREL_CHROMIUM || which('chromium') || which('chromium-browser');
  const driver = process.env.ZESTREL_CHROMEDRIVER || which('chromedriver');
  return chromium && driver ? { chromium, driver } : null;
}

function freePort() {
  return new Promise((resolve, reject) => {
    const s = createServer();
    s.once('error', reject);
    s.listen(0, '127.0.0.1', () => {
      const { port } = s.address();
      s.close(() => resolve(port));
    });
  });
}

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

export class Browser {
  /// width x height CSS pixels at a device pixel ratio; touch: a phone's touch screen.
  static async open({ width = 844, height = 390, dpr = 3, touch = true, extraArgs = [] } = {}) {
    const found = findChromium();
    if (!found) throw new Error('no chromium and chromedriver');
    const port = await freePort();
    const driver = spawn(found.driver, [`--port=${port}`, '--allowed-ips=127.0.0.1'], {
      stdio: ['ignore', 'ignore', 'pipe'],
      detached: true,
    });
    driver.group = true;
    children.add(driver);
    driver.once('exit', () => children.delete(driver));
    const b = new Browser(driver, `http://127.0.0.1:${port}`);
    for (let i = 0; i < 100; ++i) {
      try {
        const r = await fetch(`${b.base}/status`);
        if (r.ok) break;
      } catch {}
      await sleep(100);
    }
    b.profile = mkdtempSync(join(tmpdir(), 'zestrel-chromium-'));
    const args = [
      '--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
      '--disable-background-networking', '--disable-component-update', '--disable-sync',
      `--user-data-dir=${b.profile}`,
      `--window-size=${width},${height}`, ...extraArgs,
    ];
    // Chromium will not start as root with its sandbox; users are not root.
    if (process.getuid?.() === 0) args.push('--no-sandbox');
    const caps = {
      capabilities: {
        alwaysMatch: {
          browserName: 'chrome',
          'goog:loggingPrefs': { browser: 'ALL' },
          'goog:chromeOptions': {
            binary: found.chromium,
            args,
            mobileEmulation: {
              deviceMetrics: { width, height, pixelRatio: dpr, touch },
              ...(touch ? { userAgent: 'Mozilla/5.0 (Linux; Android 14) Mobile Zestrel-test' } : {}),
            },
          },
        },
      },
    };
    const s = await b.call('POST', '/session', caps);
    b.session = s.sessionId;
    return b;
  }

  constructor(driver, base) {
    this.driver = driver;
    this.base = base;
    this.session = null;
  }

  async call(method, path, body) {
    const r = await fetch(this.base + path, {
      method,
      headers: { 'content-type': 'application/json' },
      body: body === undefined ? undefined : JSON.stringify(body),
    });
    const j = await r.json();
    if (!r.ok || (j.value && j.value.error)) {
      throw new Error(`webdriver ${method} ${path}: ${JSON.stringify(j.value).slice(0, 2000)}`);
    }
    return j.value;
  }

  s(path) {
    return `/session/${this.session}${path}`;
  }

  goto(url) {
    return this.call('POST', this.s('/url'), { url });
  }

  reload() {
    return this.call('POST', this.s('/refresh'), {});
  }

  /// Runs a function body in the page (it may return a promise) with arguments.
  run(body, ...args) {
    return this.call('POST', this.s('/execute/sync'), { script: body, args });
  }

  /// A DevTools command.
  cdp(cmd, params = {}) {
    return this.call('POST', this.s('/goog/cdp/execute'), { cmd, params });
  }

  async screenshot() {
    return Buffer.from(await this.call('GET', this.s('/screenshot')), 'base64');
  }

  async close() {
    try {
      if (this.session) await this.call('DELETE', this.s(''));
    } catch {}
    endChild(this.driver);
    if (this.profile) rmSync(this.profile, { recursive: true, force: true });
  }
}
