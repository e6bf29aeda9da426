// Writes the built page's service worker: node web/offline.mjs DIR. DIR/sw.js is web/sw.js with
// the names of the page's files and the build named by a hash of their contents, so that a new
// build is a new service worker and a new cache.
import { createHash } from 'node:crypto';
import { readFileSync, writeFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';

const here = dirname(fileURLToPath(import.meta.url));

/// The page's files, every one of which the service worker keeps.
export const FILES = ['index.html', 'zestrel.js', 'zestrel.wasm', 'zestrel.data',
  'manifest.webmanifest', 'icon.svg', 'icon-192.png', 'icon-512.png', 'icon-maskable-512.png',
  'apple-touch-icon.png'];

/// Writes DIR/sw.js; returns the build's name.
export function writeServiceWorker(dir) {
  const hash = createHash('sha256');
  for (const f of FILES) {
    hash.update(f + '\0');
    hash.update(readFileSync(join(dir, f)));
  }
  const build = hash.digest('hex').slice(0, 16);
  const template = readFileSync(join(here, 'sw.js'), 'utf8');
  writeFileSync(join(dir, 'sw.js'), template.replaceAll('@BUILD@', build)
    .replaceAll('@FILES@', JSON.stringify(['./', ...FILES])));
  return build;
}

if (process.argv[1] && import.meta.url === pathToFileURL(process.argv[1]).href) {
  if (!process.argv[2]) {
    console.error('usage: node web/offline.mjs DIR');
    process.exit(2);
  }
  console.log(`web: offline build ${writeServiceWorker(process.argv[2])}`);
}
