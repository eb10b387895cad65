// A tiny static file server for the page under test, on 127.0.0.1 and a
// free port. It serves only files inside its folder.
//
// For the offline tests it can also stand for a network that accepts and
// never answers (hang(true)), and serve a file changed (change(name, edit),
// edit taking and returning the file's text), as a new version of the site.
//
// By default nothing may be kept (no-store), so that each test sees the
// files as they are. { revalidate: true } serves as a web server does: each
// file with its ETag, kept by the browser and asked for again with it, and
// answered "304 Not Modified" while it is the same.
import { createHash } from "node:crypto";
import { createServer } from "node:http";
import { readFile } from "node:fs/promises";
import path from "node:path";

const TYPES = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".css": "text/css; charset=utf-8",
  ".wasm": "application/wasm",
  ".png": "image/png",
  ".svg": "image/svg+xml",
  ".webmanifest": "application/manifest+json",
};

export async function startServer(root, { revalidate = false } = {}) {
  const base = path.resolve(root);
  let hanging = false;
  const edits = new Map();
  const server = createServer(async (request, response) => {
    if (hanging) return; // never answered
    const { pathname } = new URL(request.url, "http://127.0.0.1");
    const relative = decodeURIComponent(pathname === "/" ? "/index.html" : pathname);
    const file = path.resolve(base, "." + relative);
    if (file !== base && !file.startsWith(base + path.sep)) {
      response.writeHead(403).end();
      return;
    }
    try {
      let body = await readFile(file);
      const edit = edits.get(path.relative(base, file));
      if (edit) body = Buffer.from(edit(body.toString("utf8")));
      const headers = {
        "Content-Type": TYPES[path.extname(file)] ?? "application/octet-stream",
        "Cache-Control": revalidate ? "no-cache" : "no-store",
      };
      if (revalidate) {
        headers.ETag = `"${createHash("sha256").update(body).digest("hex").slice(0, 16)}"`;
        if (request.headers["if-none-match"] === headers.ETag) {
          response.writeHead(304, headers).end();
          return;
        }
      }
      response.writeHead(200, headers);
      response.end(body);
    } catch {
      response.writeHead(404).end();
    }
  });
  await new Promise((resolve, reject) => {
    server.once("error", reject);
    server.listen(0, "127.0.0.1", resolve);
  });
  const { port } = server.address();
  return {
    url: `http://127.0.0.1:${port}/`,
    hang(on) {
      hanging = on;
    },
    change(name, edit) {
      edits.set(name, edit);
    },
    close: () =>
      new Promise((resolve) => {
        server.close(resolve);
        server.closeAllConnections();
      }),
  };
}
