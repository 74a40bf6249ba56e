// Puts the node modules that package-lock.json names into node_modules, without npm: each
// package's archive comes from the npm registry, must match the lock's sha512 digest, and is
// unpacked by tar. Nothing of a package is run (none of these has an install script; the lock
// says so). The lock is copied into node_modules last, so a run that stopped half-way, or a
// changed lock, is seen by tests/web/run and fetched again.
// Usage: node tests/web/fetch-modules.mjs
import { spawn } from 'node:child_process';
import { createHash } from 'node:crypto';
import { copyFileSync, mkdirSync, readFileSync, renameSync, rmSync } from 'node:fs';
import { get } from 'node:https';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

const here = dirname(fileURLToPath(import.meta.url));
const registry = 'https://registry.npmjs.org';
const parallelFetches = 8;

function download(url, redirectsLeft = 5) {
  return new Promise((resolve, reject) => {
    get(url, (response) => {
      const { statusCode, headers } = response;
      if (statusCode >= 300 && statusCode < 400 && headers.location && redirectsLeft > 0) {
        response.resume();
        resolve(download(new URL(headers.location, url).href, redirectsLeft - 1));
        return;
      }
      if (statusCode !== 200) {
        response.resume();
        reject(new Error(`${url}: HTTP ${statusCode}`));
        return;
      }
      const chunks = [];
      response.on('data', (chunk) => chunks.push(chunk));
      response.on('end', () => resolve(Buffer.concat(chunks)));
      response.on('error', reject);
    }).on('error', (error) => reject(new Error(`${url}: ${error.message}`)));
  });
}

function unpack(archive, folder) {
  mkdirSync(folder, { recursive: true });
  return new Promise((resolve, reject) => {
    const tar = spawn('tar', ['-xzf', '-', '--strip-components=1', '--no-same-owner', '-C', folder], {
      stdio: ['pipe', 'inherit', 'inherit'],
    });
    tar.on('error', reject);
    tar.on('close', (status) => (status === 0 ? resolve() : reject(new Error(`tar failed in ${folder}`))));
    tar.stdin.end(archive);
  });
}

// The registry's address of a package's archive: scope/name/-/name-version.tgz.
function archiveUrl(name, version) {
  const base = name.slice(name.lastIndexOf('/') + 1);
  return `${registry}/${name}/-/${base}-${version}.tgz`;
}

function checkDigest(archive, integrity, url) {
  const [algorithm, expected] = integrity.split('-', 2);
  if (algorithm !== 'sha512') throw new Error(`${url}: the lock gives a ${algorithm} digest, not sha512`);
  const actual = createHash('sha512').update(archive).digest('base64');
  if (actual !== expected) throw new Error(`${url}: sha512 ${actual}, the lock says ${expected}`);
}

async function fetchPackage(target, [path, entry]) {
  const name = entry.name ?? path.slice(path.lastIndexOf('node_modules/') + 'node_modules/'.length);
  const url = entry.resolved ?? archiveUrl(name, entry.version);
  if (!entry.integrity) throw new Error(`${path}: the lock has no digest for it`);
  if (entry.hasInstallScript) throw new Error(`${path}: has an install script, which this does not run`);
  const archive = await download(url);
  checkDigest(archive, entry.integrity, url);
  await unpack(archive, join(target, path.slice('node_modules/'.length)));
}

async function main() {
  const lockPath = join(here, 'package-lock.json');
  const lock = JSON.parse(readFileSync(lockPath, 'utf8'));
  const packages = Object.entries(lock.packages).filter(([path]) => path.startsWith('node_modules/'));
  if (packages.length === 0) throw new Error('package-lock.json names no package');
  const target = join(here, 'node_modules.partial');
  rmSync(target, { recursive: true, force: true });
  const queue = [...packages];
  const worker = async () => {
    while (queue.length > 0) await fetchPackage(target, queue.shift());
  };
  await Promise.all(Array.from({ length: parallelFetches }, worker));
  copyFileSync(lockPath, join(target, '.compat-lock.json'));
  rmSync(join(here, 'node_modules'), { recursive: true, force: true });
  renameSync(target, join(here, 'node_modules'));
  console.log(`fetch-modules: ${packages.length} packages from ${registry}, each matching the lock's digest`);
}

main().catch((error) => {
  console.error(`fetch-modules: ${error.message}`);
  process.exit(1);
});
