'use strict';
// A small static file server for the bundle folder, on 127.0.0.1 and a free port the system
// picks. It serves files as they are (no directory listings, nothing outside the folder) with
// the MIME types a browser insists on (application/wasm for streaming compilation).
const http = require('node:http');
const fs = require('node:fs');
const path = require('node:path');

const MIME = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.json': 'application/json; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.txt': 'text/plain; charset=utf-8',
  '.tsv': 'text/tab-separated-values; charset=utf-8',
  '.png': 'image/png',
  '.jpg': 'image/jpeg',
  '.jpeg': 'image/jpeg',
  '.svg': 'image/svg+xml',
  '.ico': 'image/x-icon',
  '.webp': 'image/webp',
  '.ttf': 'font/ttf',
  '.otf': 'font/otf',
  '.woff': 'font/woff',
  '.woff2': 'font/woff2',
  '.wav': 'audio/wav',
  '.ogg': 'audio/ogg',
  '.mp3': 'audio/mpeg',
  '.webmanifest': 'application/manifest+json',
  '.data': 'application/octet-stream',
};

function mimeType(file) {
  return MIME[path.extname(file).toLowerCase()] || 'application/octet-stream';
}

// Starts serving `root`. Resolves to { url, port, requests, close() }; `requests` lists every
// request seen ({ method, url, status }) so a test can tell what the page asked for.
function serveFolder(root) {
  const base = fs.realpathSync(root);
  const requests = [];
  const server = http.createServer((req, res) => {
    const done = (status, headers, body) => {
      requests.push({ method: req.method, url: req.url, status });
      res.writeHead(status, headers);
      res.end(body);
    };
    if (req.method !== 'GET' && req.method !== 'HEAD') {
      return done(405, { 'Content-Type': 'text/plain; charset=utf-8', Allow: 'GET, HEAD' }, 'method not allowed\n');
    }
    let pathname;
    try {
      pathname = decodeURIComponent(new URL(req.url, 'http://127.0.0.1').pathname);
    } catch {
      return done(400, { 'Content-Type': 'text/plain; charset=utf-8' }, 'bad request\n');
    }
    if (pathname.endsWith('/')) pathname += 'index.html';
    const file = path.resolve(base, '.' + pathname);
    if (file !== base && !file.startsWith(base + path.sep)) {
      return done(403, { 'Content-Type': 'text/plain; charset=utf-8' }, 'forbidden\n');
    }
    fs.stat(file, (err, st) => {
      if (err || !st.isFile()) {
        return done(404, { 'Content-Type': 'text/plain; charset=utf-8' }, 'not found\n');
      }
      fs.readFile(file, (readErr, data) => {
        if (readErr) return done(500, { 'Content-Type': 'text/plain; charset=utf-8' }, 'read error\n');
        done(200, {
          'Content-Type': mimeType(file),
          'Content-Length': data.length,
          'Cache-Control': 'no-cache',
        }, req.method === 'HEAD' ? undefined : data);
      });
    });
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(0, '127.0.0.1', () => {
      const { port } = server.address();
      resolve({
        url: `http://127.0.0.1:${port}/`,
        port,
        requests,
        close: () => new Promise((r) => { server.closeAllConnections?.(); server.close(() => r()); }),
      });
    });
  });
}

module.exports = { serveFolder, mimeType };
