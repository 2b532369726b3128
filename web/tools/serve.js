#!/usr/bin/env node
// Serves a static folder (the web build's site) until stopped: serve.js DIR [--port N] [--host ADDR]
'use strict';
const http = require('http');
const crypto = require('crypto');
const zlib = require('zlib');
const fs = require('fs');
const path = require('path');

const args = process.argv.slice(2);
let root = null, port = 8080, host = '127.0.0.1';
for (let i = 0; i < args.length; ++i) {
  if (args[i] === '--port') port = Number(args[++i]);
  else if (args[i] === '--host') host = args[++i];
  else root = path.resolve(args[i]);
}
if (!root || !Number.isInteger(port) || port <= 0 || port > 65535) {
  console.error('usage: serve.js DIR [--port N] [--host ADDR]');
  process.exit(2);
}
const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8', '.json': 'application/json; charset=utf-8',
  '.wasm': 'application/wasm', '.data': 'application/octet-stream', '.woff2': 'font/woff2',
  '.png': 'image/png', '.webmanifest': 'application/manifest+json', '.txt': 'text/plain; charset=utf-8',
  '.svg': 'image/svg+xml',
};
const cache = new Map();
// Kept by content: a rebuilt file (a new version's service worker has the same length as the old
// one's) is compressed afresh.
function compressed(file, data, encoding) {
  const key = encoding + ':' + file + ':' + crypto.createHash('sha256').update(data).digest('hex');
  if (!cache.has(key)) {
    cache.set(key, encoding === 'br'
      ? zlib.brotliCompressSync(data, { params: { [zlib.constants.BROTLI_PARAM_QUALITY]: 11 } })
      : zlib.gzipSync(data, { level: 9 }));
  }
  return cache.get(key);
}
// Brotli where the browser takes it, as an https host sends the site; browsers take it only over
// https, so plain http (a phone on the local network) gets gzip.
function encodingFor(req) {
  const accepted = req.headers['accept-encoding'] || '';
  if (/\bbr\b/.test(accepted)) return 'br';
  if (/\bgzip\b/.test(accepted)) return 'gzip';
  return null;
}

const server = http.createServer((req, res) => {
  let name;
  try {
    name = decodeURIComponent(new URL(req.url, 'http://x').pathname);
  } catch (e) {
    res.writeHead(400).end('bad request');
    return;
  }
  // Only files inside the folder are served.
  const file = path.resolve(root, '.' + path.posix.normalize('/' + name));
  if (file !== root && !file.startsWith(root + path.sep)) {
    res.writeHead(403).end('forbidden');
    return;
  }
  const target = fs.existsSync(file) && fs.statSync(file).isDirectory() ? path.join(file, 'index.html') : file;
  fs.readFile(target, (err, data) => {
    if (err) {
      res.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found');
      return;
    }
    const encoding = encodingFor(req);
    // Named by content: a browser that holds the file asks again with it and gets 304, no body.
    // Each encoding of a file is a version of its own, so a cache never mixes them.
    const tag = '"' + crypto.createHash('sha256').update(data).digest('hex').slice(0, 32) + (encoding ? '-' + encoding : '') + '"';
    const headers = {
      'Content-Type': types[path.extname(target)] || 'application/octet-stream',
      'Cache-Control': 'no-cache',
      'ETag': tag,
      'Vary': 'Accept-Encoding',
    };
    if ((req.headers['if-none-match'] || '').split(/\s*,\s*/).includes(tag)) {
      res.writeHead(304, headers);
      res.end();
      return;
    }
    const body = encoding ? compressed(target, data, encoding) : data;
    headers['Content-Length'] = body.length;
    if (encoding) headers['Content-Encoding'] = encoding;
    res.writeHead(200, headers);
    res.end(body);
  });
});
server.listen(port, host, () => {
  const shown = host === '0.0.0.0' ? '<this machine\'s address>' : host;
  console.log('Serving ' + root + ' at http://' + shown + ':' + port + '/ (Ctrl+C stops)');
});
