'use strict';
const test = require('node:test');
const assert = require('node:assert');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { serveFolder } = require('./server');

test('the static server serves the bundle with the types a browser needs, and nothing outside it', async (t) => {
  const parent = fs.mkdtempSync(path.join(os.tmpdir(), 'idiom-web-server-'));
  const site = path.join(parent, 'site');
  fs.mkdirSync(path.join(site, 'content'), { recursive: true });
  fs.writeFileSync(path.join(site, 'index.html'), '<!doctype html>');
  fs.writeFileSync(path.join(site, 'game.wasm'), Buffer.from([0, 0x61, 0x73, 0x6d]));
  fs.writeFileSync(path.join(site, 'game.js'), '1');
  fs.writeFileSync(path.join(site, 'content', 'a b.txt'), '成語');
  fs.writeFileSync(path.join(parent, 'secret.txt'), 'outside');
  const server = await serveFolder(site);
  t.after(async () => {
    await server.close();
    fs.rmSync(parent, { recursive: true, force: true });
  });
  const cases = [
    { url: '', status: 200, type: 'text/html; charset=utf-8' },
    { url: 'game.wasm', status: 200, type: 'application/wasm' },
    { url: 'game.js', status: 200, type: 'text/javascript; charset=utf-8' },
    { url: 'content/a%20b.txt', status: 200, type: 'text/plain; charset=utf-8', body: '成語' },
    { url: 'missing.js', status: 404 },
    { url: '..%2fsecret.txt', status: 403 },
    { url: 'content/..%2f..%2fsecret.txt', status: 403 },
    { url: 'content', status: 404 },
  ];
  for (const c of cases) {
    const res = await fetch(server.url + c.url);
    const body = await res.text();
    assert.strictEqual(res.status, c.status, `${c.url}: status`);
    if (c.type) assert.strictEqual(res.headers.get('content-type'), c.type, `${c.url}: type`);
    if (c.body) assert.strictEqual(body, c.body, `${c.url}: body`);
    assert.ok(!body.includes('outside'), `${c.url}: a file outside the folder was served`);
  }
  assert.match(server.url, /^http:\/\/127\.0\.0\.1:\d+\/$/);
});
