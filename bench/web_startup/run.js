'use strict';
// Web start-up benchmark: how long the page takes from opening to its first frame, on this
// machine and with the browser slowed down to a mid-range phone on a mobile network (DevTools:
// the processor 4x slower, 9 Mbit/s down, 1.5 Mbit/s up, 60 ms round trips), each run with an
// empty cache, from a server that sends the files as they are and from one that compresses them
// (as most web hosts do). Not a test: it prints the figures.
//   node bench/web_startup/run.js [SITE] [RUNS]   SITE defaults to build-web/site
// Needs web/test's npm packages (scripts/web_test.sh installs them) and Debian's chromium.
const path = require('node:path');
const root = path.resolve(__dirname, '../..');
const { launchBrowser } = require(path.join(root, 'web/test/lib/browser.js'));
const fs = require('node:fs');
const http = require('node:http');
const zlib = require('node:zlib');
const { mimeType } = require(path.join(root, 'web/test/lib/server.js'));

// The bundle's files, compressed (gzip) when `compress` is set; nothing outside the folder.
function serve(site, compress) {
  const compressed = new Map();
  const server = http.createServer((req, res) => {
    const name = path.normalize(decodeURIComponent(new URL(req.url, 'http://127.0.0.1').pathname)).replace(/^\/+/, '') || 'index.html';
    const file = path.join(site, name);
    if (!file.startsWith(site + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      res.writeHead(404);
      res.end();
      return;
    }
    let body = fs.readFileSync(file);
    const headers = { 'Content-Type': mimeType(file), 'Cache-Control': 'no-store' };
    if (compress) {
      // Compressed once, as a host keeps its compressed copies.
      if (!compressed.has(file)) compressed.set(file, zlib.gzipSync(body, { level: 6 }));
      body = compressed.get(file);
      headers['Content-Encoding'] = 'gzip';
    }
    res.writeHead(200, headers);
    res.end(body);
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve({
    url: `http://127.0.0.1:${server.address().port}/`, close: () => server.close() })));
}

const PROFILES = [
  { name: 'this machine', cpu: 1, network: null },
  { name: 'mid-range phone, 4G', cpu: 4, network: { latency: 60, downloadThroughput: 9e6 / 8, uploadThroughput: 1.5e6 / 8 } },
];

async function once(browser, url, profile) {
  const context = await browser.newContext({ viewport: { width: 390, height: 844 }, deviceScaleFactor: 2, hasTouch: true, isMobile: true });
  const page = await context.newPage();
  const cdp = await context.newCDPSession(page);
  await cdp.send('Network.enable');
  await cdp.send('Network.setCacheDisabled', { cacheDisabled: true });
  if (profile.network) await cdp.send('Network.emulateNetworkConditions', { offline: false, ...profile.network });
  if (profile.cpu > 1) await cdp.send('Emulation.setCPUThrottlingRate', { rate: profile.cpu });
  const started = Date.now();
  await page.goto(url, { waitUntil: 'commit' });
  await page.waitForFunction(() => window.idiomArcade, null, { timeout: 60000 });
  await page.evaluate(() => window.idiomArcade.ready);
  const ms = Date.now() - started;
  await context.close();
  return ms;
}

(async () => {
  const site = path.resolve(process.argv[2] || path.join(root, 'build-web/site'));
  const runs = Number(process.argv[3] || 5);
  const chromium = await launchBrowser();
  try {
    for (const compress of [false, true]) {
      const server = await serve(site, compress);
      for (const profile of PROFILES) {
        const times = [];
        for (let i = 0; i < runs; ++i) times.push(await once(chromium.browser, server.url + 'index.html', profile));
        times.sort((a, b) => a - b);
        console.log(`${profile.name}, ${compress ? 'compressed' : 'uncompressed'}: first frame after ` +
                    `${times[Math.floor(times.length / 2)]} ms median, ${times[0]}-${times[times.length - 1]} ms over ${runs} runs`);
      }
      server.close();
    }
  } finally {
    await chromium.close();
  }
})().catch((err) => {
  console.error(err);
  process.exit(1);
});
