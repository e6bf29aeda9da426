// Serves the built page on 127.0.0.1 and prints its address: node web/serve.mjs DIR [PORT]
// (port 0: a free one). Only the page's own files, compressed for browsers that take gzip, each
// with no-cache (the browser asks again each time; its service worker keeps the build offline).
import { createServer } from 'node:http';
import { readFile, stat } from 'node:fs/promises';
import { gzipSync } from 'node:zlib';
import { join } from 'node:path';

const dir = process.argv[2];
const port = Number(process.argv[3] || 0);
const files = {
  '/': ['index.html', 'text/html; charset=utf-8'],
  '/index.html': ['index.html', 'text/html; charset=utf-8'],
  '/zestrel.js': ['zestrel.js', 'text/javascript; charset=utf-8'],
  '/zestrel.wasm': ['zestrel.wasm', 'application/wasm'],
  '/zestrel.data': ['zestrel.data', 'application/octet-stream'],
  '/manifest.webmanifest': ['manifest.webmanifest', 'application/manifest+json'],
  '/sw.js': ['sw.js', 'text/javascript; charset=utf-8'],
  '/icon.svg': ['icon.svg', 'image/svg+xml'],
  '/icon-192.png': ['icon-192.png', 'image/png'],
  '/icon-512.png': ['icon-512.png', 'image/png'],
  '/icon-maskable-512.png': ['icon-maskable-512.png', 'image/png'],
  '/apple-touch-icon.png': ['apple-touch-icon.png', 'image/png'],
};
const cache = new Map();

// Compressed once per version of a file (a rebuild is served at once).
async function body(name) {
  const path = join(dir, name);
  const { mtimeMs, size } = await stat(path);
  let entry = cache.get(name);
  if (!entry || entry.mtimeMs !== mtimeMs || entry.size !== size) {
    const raw = await readFile(path);
    entry = { raw, gzip: gzipSync(raw, { level: 9 }), mtimeMs, size };
    cache.set(name, entry);
  }
  return entry;
}

const server = createServer(async (req, res) => {
  const path = new URL(req.url, 'http://127.0.0.1').pathname;
  const file = files[path];
  if (!file || (req.method !== 'GET' && req.method !== 'HEAD')) {
    res.writeHead(404, { 'content-type': 'text/plain' }).end('not found\n');
    return;
  }
  try {
    const entry = await body(file[0]);
    const gzip = /\bgzip\b/.test(req.headers['accept-encoding'] || '');
    const data = gzip ? entry.gzip : entry.raw;
    res.writeHead(200, {
      'content-type': file[1],
      'content-length': data.length,
      'cache-control': 'no-cache',
      'x-content-type-options': 'nosniff',
      ...(gzip ? { 'content-encoding': 'gzip' } : {}),
      vary: 'accept-encoding',
    });
    res.end(req.method === 'HEAD' ? undefined : data);
  } catch {
    res.writeHead(404, { 'content-type': 'text/plain' }).end('not built\n');
  }
});
server.listen(port, '127.0.0.1', () => {
  console.log(`web: serving ${dir} at http://127.0.0.1:${server.address().port}/`);
});
