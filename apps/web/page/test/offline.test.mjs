// The page without a server and without a network: opened from disk it
// reaches the title (also following a link); opened once from a server, it
// reaches the title again with the network off; a new version waits under a
// running page and comes in at a reload; it can be installed.
import { describe, test } from "node:test";
import assert from "node:assert/strict";
import { readFileSync, readdirSync } from "node:fs";
import path from "node:path";
import { pathToFileURL } from "node:url";

import { ICON_SVG, SITE, STAGE, openPage, startServer, withBrowser, waitForStage, waitForTitle } from "./support.mjs";

const env = withBrowser();

// A server of its own (the tests make it hang or change files), and a page
// that has been served by it once, its site kept by the service worker,
// which now controls it.
async function keptSite() {
  const server = await startServer(SITE);
  const { context, page, errors } = await openPage(env.browser, server.url);
  await waitForTitle(page);
  await page.evaluate(() => navigator.serviceWorker.ready);
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null);
  return { server, context, page, errors };
}

describe("without a server or a network", () => {
  test("index.html opened from disk reaches the title, and follows a link", async () => {
    const file = pathToFileURL(path.join(SITE, "index.html")).href;
    const { context, page, errors } = await openPage(env.browser, file);
    const failed = [];
    // A request the next navigation cuts short (the icon, fetched last) is
    // no missing file.
    page.on("requestfailed", (request) => {
      if (request.failure()?.errorText !== "net::ERR_ABORTED") failed.push(request.url());
    });
    await waitForTitle(page);
    assert.equal(await page.evaluate(() => document.querySelector('link[rel="manifest"]')), null);
    await page.goto(`${file}?load=open&screen=2`);
    await waitForStage(page, STAGE.result, 2);
    assert.deepEqual(errors, []);
    assert.deepEqual(failed, []);
    await context.close();
  });

  test("a page opened once reloads with the network off and reaches the title", async () => {
    const { context, page, errors } = await openPage(env.browser, env.site.url);
    await waitForTitle(page);
    // The service worker has kept the site once it is active.
    const kept = await page.evaluate(async () => {
      await navigator.serviceWorker.ready;
      const names = [];
      for (const name of await caches.keys()) {
        for (const request of await (await caches.open(name)).keys()) names.push(new URL(request.url).pathname.slice(1));
      }
      return names;
    });
    // The browser keeps the service worker's own script; the modules'
    // copies inside a script serve only a page opened from disk.
    for (const file of readdirSync(SITE).filter((name) => name !== "sw.js" && !name.endsWith("-embedded.js"))) {
      assert.ok(kept.includes(file), `${file} is kept for offline use`);
    }
    await context.setOffline(true);
    await page.reload({ waitUntil: "commit" });
    await waitForTitle(page);
    // A link to a line works offline too.
    await page.goto(`${env.site.url}?z0=75&load=20-j130&screen=2`, { waitUntil: "commit" });
    await waitForStage(page, STAGE.result, 2);
    assert.match(await page.textContent('[data-fact="Line"]'), /75 Ω, load 20 − j130 Ω/);
    assert.deepEqual(errors, []);
    await context.close();
  });

  test("a reload through a network that accepts and never answers shows the title within 3 s, or five answered reloads' time", async () => {
    const { server, context, page, errors } = await keptSite();
    try {
      // What a reload takes on this machine now, the network answering.
      let start = Date.now();
      await page.reload({ waitUntil: "commit" });
      await waitForTitle(page);
      const answered = Date.now() - start;
      server.hang(true);
      start = Date.now();
      await page.reload({ waitUntil: "commit" });
      await waitForTitle(page);
      const took = Date.now() - start;
      const limit = Math.max(3000, 5 * answered);
      assert.ok(took < limit, `the title took ${took} ms, ${answered} ms with the network answering`);
      // A link too, and the "I measured..." form's own module, fetched late.
      await page.goto(`${server.url}?z0=75&load=20-j130&screen=2`, { waitUntil: "commit" });
      await waitForStage(page, STAGE.result, 2);
      await page.fill("#measured-vswr", "2");
      await page.fill("#measured-vmin", "0.25");
      await page.click("#measured-open");
      await page.waitForFunction(() => /load=100/.test(window.location.search));
      assert.deepEqual(errors, []);
    } finally {
      await context.close();
      await server.close();
    }
  });

  test("a new version waits while a page runs and comes in at the next visit", async () => {
    const { server, context, page, errors } = await keptSite();
    try {
      // The next version: another page title, and so another worker script.
      server.change("index.html", (text) => text.replace("<title>Vantorel</title>", "<title>Vantorel, again</title>"));
      server.change("sw.js", (text) => text.replace(/const VERSION = "(\w+)"/, 'const VERSION = "$1-again"'));
      await page.reload({ waitUntil: "commit" });
      await waitForTitle(page);
      assert.equal(await page.title(), "Vantorel");
      // The new version is fetched in the background and waits; what this
      // page still fetches is of its own version.
      const waiting = () => page.evaluate(async () => (await navigator.serviceWorker.getRegistration()).waiting !== null);
      for (const deadline = Date.now() + 10000; !(await waiting()); ) {
        assert.ok(Date.now() < deadline, "no new version waits");
        await new Promise((resolve) => setTimeout(resolve, 100));
      }
      await page.keyboard.press("k");
      await waitForStage(page, STAGE.questions);
      const fetched = await page.evaluate(async () => (await (await fetch("index.html")).text()).match(/<title>(.*)<\/title>/)[1]);
      assert.equal(fetched, "Vantorel");
      // The next visit, once the lesson's page is closed, has it, without a
      // network: with no page of the site open the waiting version comes in.
      const url = page.url();
      await page.close();
      server.hang(true);
      const next = await context.newPage();
      const nextErrors = [];
      next.on("pageerror", (error) => nextErrors.push(error.message));
      await next.goto(url, { waitUntil: "commit" });
      await next.waitForFunction(() => document.title === "Vantorel, again", undefined, { polling: 50, timeout: 5000 });
      await waitForTitle(next);
      assert.deepEqual(errors, []);
      assert.deepEqual(nextErrors, []);
    } finally {
      await context.close();
      await server.close();
    }
  });

  test("a reload after an update shows the new version, reloading itself once at most", async () => {
    const { server, context, page, errors } = await keptSite();
    try {
      server.change("index.html", (text) => text.replace("<title>Vantorel</title>", "<title>Vantorel, again</title>"));
      server.change("sw.js", (text) => text.replace(/const VERSION = "(\w+)"/, 'const VERSION = "$1-again"'));
      await page.reload({ waitUntil: "commit" });
      await waitForTitle(page);
      const waiting = () => page.evaluate(async () => (await navigator.serviceWorker.getRegistration()).waiting !== null);
      for (const deadline = Date.now() + 10000; !(await waiting()); ) {
        assert.ok(Date.now() < deadline, "no new version waits");
        await new Promise((resolve) => setTimeout(resolve, 100));
      }
      assert.equal(await page.title(), "Vantorel");
      // The teacher's reload: the page it brings up has the new version, or
      // reloads itself once into it, within a few seconds.
      const loads = [];
      page.on("load", () => loads.push(page.url()));
      await page.reload({ waitUntil: "commit" });
      await page.waitForFunction(() => document.title === "Vantorel, again", undefined, { polling: 50, timeout: 5000 });
      await waitForTitle(page);
      await new Promise((resolve) => setTimeout(resolve, 500)); // no further reload after it
      assert.equal(await page.title(), "Vantorel, again");
      assert.ok(loads.length <= 2, `the page loaded ${loads.length} times after the reload`);
      assert.equal(await page.evaluate(async () => (await navigator.serviceWorker.getRegistration()).waiting), null);
      assert.deepEqual(errors, []);
    } finally {
      await context.close();
      await server.close();
    }
  });

  test("the manifest names the app, its start and an icon that is there", async () => {
    const { context, page } = await openPage(env.browser, env.site.url);
    await waitForTitle(page);
    const href = await page.evaluate(() => document.querySelector('link[rel="manifest"]').href);
    const manifest = await (await fetch(href)).json();
    assert.equal(manifest.short_name, "Vantorel");
    assert.equal(manifest.display, "standalone");
    assert.equal(new URL(manifest.start_url, href).href, env.site.url);
    assert.ok(manifest.icons.length > 0);
    for (const icon of manifest.icons) {
      const response = await fetch(new URL(icon.src, href));
      assert.equal(response.status, 200, icon.src);
      assert.equal(response.headers.get("content-type"), icon.type);
    }
    await context.close();
  });

  // The page's icon and the installed app's are the program's one icon, the
  // menus' and the window's, byte for byte.
  test("the page's icon and the manifest's are the program's icon", async () => {
    const { context, page } = await openPage(env.browser, env.site.url);
    await waitForTitle(page);
    const links = await page.evaluate(() => ({
      icons: [...document.querySelectorAll('link[rel~="icon"]')].map((link) => link.href),
      manifest: document.querySelector('link[rel="manifest"]').href,
    }));
    const manifest = await (await fetch(links.manifest)).json();
    const icons = [...links.icons, ...manifest.icons.map((icon) => new URL(icon.src, links.manifest).href)];
    assert.ok(links.icons.length > 0, "the page names an icon");
    const wanted = readFileSync(ICON_SVG);
    for (const href of icons) {
      const served = Buffer.from(await (await fetch(href)).arrayBuffer());
      assert.ok(served.equals(wanted), `${href} is not ${ICON_SVG}`);
    }
    await context.close();
  });
});
