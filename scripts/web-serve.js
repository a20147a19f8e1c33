// Serves a folder of static files on 127.0.0.1 for the browser build (and its test): the right
// types for wasm and the manifest, gzip where the browser takes it, and nothing outside the folder.
// Usage: node scripts/web-serve.js FOLDER [PORT]   (port 0 picks a free one; the address is printed)
'use strict';
const http = require('http');
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');

const root = path.resolve(process.argv[2] || '.');
const port = Number(process.argv[3] || 8080);
const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.webmanifest': 'application/manifest+json', '.json': 'application/json',
  '.png': 'image/png', '.svg': 'image/svg+xml',
};
const gzipCache = new Map(); // path → {mtime, body}

function gzipped(file, stat) {
  const hit = gzipCache.get(file);
  if (hit && hit.mtime === stat.mtimeMs) return hit.body;
  const body = zlib.gzipSync(fs.readFileSync(file), { level: 9 });
  gzipCache.set(file, { mtime: stat.mtimeMs, body });
  return body;
}

const server = http.createServer((req, res) => {
  let rel;
  try {
    rel = decodeURIComponent(new URL(req.url, 'http://localhost').pathname);
  } catch (e) {
    res.writeHead(400).end();
    return;
  }
  if (rel.endsWith('/')) rel += 'index.html';
  const file = path.join(root, path.normalize(rel));
  if (!file.startsWith(root + path.sep)) {
    res.writeHead(403).end();
    return;
  }
  fs.stat(file, (error, stat) => {
    if (error || !stat.isFile()) {
      res.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found');
      return;
    }
    // Revalidated on every use, answered "not modified" when unchanged: the service worker's copy
    // of the game is then taken from what the first load already brought.
    const etag = `"${stat.size.toString(16)}-${Math.floor(stat.mtimeMs).toString(16)}"`;
    const headers = { 'Content-Type': types[path.extname(file)] || 'application/octet-stream', 'Cache-Control': 'no-cache', ETag: etag };
    if (req.headers['if-none-match'] === etag) {
      res.writeHead(304, headers).end();
      return;
    }
    const png = file.endsWith('.png');
    if (!png && /\bgzip\b/.test(req.headers['accept-encoding'] || '')) {
      const body = gzipped(file, stat);
      headers['Content-Encoding'] = 'gzip';
      headers['Content-Length'] = body.length;
      res.writeHead(200, headers);
      res.end(req.method === 'HEAD' ? undefined : body);
      return;
    }
    headers['Content-Length'] = stat.size;
    res.writeHead(200, headers);
    if (req.method === 'HEAD') res.end();
    else fs.createReadStream(file).pipe(res);
  });
});
// Compressed up front, as a real host would keep them, so that no request waits on the compressor.
for (const name of fs.readdirSync(root)) {
  const file = path.join(root, name);
  const stat = fs.statSync(file);
  if (stat.isFile() && !file.endsWith('.png')) gzipped(file, stat);
}
server.listen(port, '127.0.0.1', () => {
  console.log(`web: serving ${root} at http://127.0.0.1:${server.address().port}/`);
});
