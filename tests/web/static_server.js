// Serves one folder as static files on 127.0.0.1, as any static host would
// serve the page, and notes every path asked for.
'use strict';

const fs = require('node:fs');
const http = require('node:http');
const path = require('node:path');

const types = {
  '.html': 'text/html; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
};

// Resolves with { server, origin, requests } once listening (port 0: a free one).
function serveFolder(folder, port = 0) {
  const root = path.resolve(folder);
  const requests = [];
  const server = http.createServer((request, response) => {
    const urlPath = decodeURIComponent(new URL(request.url, 'http://127.0.0.1').pathname);
    requests.push(urlPath);
    const file = path.join(root, urlPath.endsWith('/') ? urlPath + 'index.html' : urlPath);
    if (!file.startsWith(root + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      response.writeHead(404);
      response.end();
      return;
    }
    response.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream' });
    fs.createReadStream(file).pipe(response);
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, '127.0.0.1', () => {
      resolve({ server, origin: `http://127.0.0.1:${server.address().port}`, requests });
    });
  });
}

module.exports = { serveFolder };

// node static_server.js [FOLDER [PORT]]: the built page, served by hand.
if (require.main === module) {
  const folder = process.argv[2] || path.join(__dirname, '..', '..', 'out', 'web');
  serveFolder(folder, Number(process.argv[3] || 8080)).then(({ origin }) => console.log(`Serving ${path.resolve(folder)} at ${origin}/`));
}
