// What waiting costs, side by side in one run: the page in headless Chromium
// against reference pages, and the desktop window on a virtual X server
// against the floor program (floor.c) and an idle reference program, each on
// an X server of its own and measured in the same windows, in the four states
// where the program waits for a key (title, question wheel, page prompt,
// closing screen). The page's line in motion, paused, is measured in the same
// run as the empty page, and beside the same page with its figure not shown.
//
//   node bench/idle/idle.mjs --site DIR --program BINARY [--seconds 10]
//        [--windows 3] [--only page|window|extras] [--reference "dosbox"]
//
// --only switch-on measures the page's "Switch on" view playing, paused,
// hidden and scrolled out of view (a line that never settles, so it plays
// throughout), beside the same references and the page with the view shut.
//
// --only extras measures instead the page's first load up to the title
// frame (gzip-compressed, against its 60 KB limit) and what the line in
// motion costs playing, paused, hidden and scrolled out of view, beside a
// canvas of its size drawn at every animation frame, an empty page and the
// same page with the figure not shown (make bench-extras).
//
// Each figure is the share of one core, min / median of the windows. Counts
// per second come from the page itself (timer and frame callbacks, canvas
// puts, the program's key polls), from the window's SDL calls (a preloaded
// counter) and from the program's own wait counters, read out of its memory.
// The figures depend on the machine: nothing here passes or fails.
import { execFileSync, spawn } from "node:child_process";
import { closeSync, mkdtempSync, openSync, readFileSync, readdirSync, readSync, realpathSync, rmSync } from "node:fs";
import { createRequire } from "node:module";
import os from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { gzipSync } from "node:zlib";

import { startServer } from "../../apps/web/page/test/static-server.mjs";

const HERE = path.dirname(fileURLToPath(import.meta.url));
const ROOT = path.resolve(HERE, "../..");
const { chromium } = createRequire(path.join(ROOT, "apps/web/page/package.json"))("playwright-core");

const options = parseOptions(process.argv.slice(2));
const SECONDS = Number(options.seconds ?? 10);
const WINDOWS = Number(options.windows ?? 3);
// Room for the picture at a whole scale (2), so the page shows its canvas as
// it is; the reference canvases are shown at that size too. The line's
// animation under the picture starts paused (reduced motion): the states
// measure the program's waiting, and two extra rows show what the animation
// and a fractional scale's smoothed copy add.
const VIEWPORT = { width: 1920, height: 1080 };
const FRACTIONAL_VIEWPORT = { width: 1280, height: 800 };

function parseOptions(args) {
  const found = {};
  for (let i = 0; i < args.length; i++) {
    const name = args[i].replace(/^--/, "");
    found[name] = args[++i];
  }
  return found;
}

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// ---- Processes ----

// CPU time of every thread of a process so far, in nanoseconds; 0 once gone.
function cpuNs(pid) {
  let total = 0;
  try {
    for (const task of readdirSync(`/proc/${pid}/task`)) {
      try {
        total += Number(readFileSync(`/proc/${pid}/task/${task}/schedstat`, "utf8").split(" ")[0]);
      } catch {
        // the thread ended
      }
    }
  } catch {
    return 0;
  }
  return total;
}

// How often a process's main thread has gone to sleep of its own accord.
function voluntarySwitches(pid) {
  try {
    const status = readFileSync(`/proc/${pid}/task/${pid}/status`, "utf8");
    return Number(/voluntary_ctxt_switches:\s+(\d+)/.exec(status)[1]);
  } catch {
    return 0;
  }
}

function processTree(root) {
  const children = new Map();
  for (const entry of readdirSync("/proc")) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = readFileSync(`/proc/${entry}/stat`, "utf8");
      const ppid = Number(stat.slice(stat.lastIndexOf(")") + 2).split(" ")[1]);
      if (!children.has(ppid)) children.set(ppid, []);
      children.get(ppid).push(Number(entry));
    } catch {
      // gone
    }
  }
  const all = [root];
  for (let i = 0; i < all.length; i++) all.push(...(children.get(all[i]) ?? []));
  return all;
}

// Which part of Chromium a process is: renderer, gpu, audio or other.
function chromiumRole(pid) {
  let args;
  try {
    args = readFileSync(`/proc/${pid}/cmdline`, "utf8").split(/[\0 ]/);
  } catch {
    return "other";
  }
  const type = args.find((a) => a.startsWith("--type="))?.slice(7);
  if (type === "renderer") return "renderer";
  if (type === "gpu-process") return "gpu";
  if (args.some((a) => a.includes("AudioService"))) return "audio";
  return "other";
}

// ---- Statistics and printing ----

function minMedian(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return { min: sorted[0], median: sorted[Math.floor(sorted.length / 2)] };
}

const fmt = (v, digits = 1) => (Number.isFinite(v) ? v.toFixed(digits) : "-");
const pair = (values, digits = 1) => {
  const { min, median } = minMedian(values);
  return `${fmt(min, digits)} / ${fmt(median, digits)}`;
};

function table(header, rows) {
  const widths = header.map((h, i) => Math.max(h.length, ...rows.map((r) => String(r[i]).length)));
  const line = (cells) => cells.map((c, i) => String(c).padEnd(widths[i])).join("  ").trimEnd();
  console.log(line(header));
  console.log(widths.map((w) => "-".repeat(w)).join("  "));
  for (const row of rows) console.log(line(row));
  console.log("");
}

// ---- The page ----

// Counters inside every page: timer and frame callbacks (wake-ups), canvas
// puts and fills, the program's key polls and sleeps through its Module
// functions, and the audio contexts made.
function installCounters() {
  const counts = { wakes: 0, puts: 0, fills: 0, polls: 0, sleeps: 0 };
  const contexts = [];
  window.__bench = { counts, contexts };
  const counted = (callback) =>
    typeof callback !== "function"
      ? callback
      : function (...args) {
          counts.wakes++;
          return callback.apply(this, args);
        };
  const setTimeoutOwn = window.setTimeout;
  const setIntervalOwn = window.setInterval;
  const frameOwn = window.requestAnimationFrame;
  window.setTimeout = (callback, ...rest) => setTimeoutOwn.call(window, counted(callback), ...rest);
  window.setInterval = (callback, ...rest) => setIntervalOwn.call(window, counted(callback), ...rest);
  window.requestAnimationFrame = (callback) => frameOwn.call(window, counted(callback));
  const proto = CanvasRenderingContext2D.prototype;
  const put = proto.putImageData;
  const fill = proto.fillRect;
  proto.putImageData = function (...args) {
    counts.puts++;
    return put.apply(this, args);
  };
  proto.fillRect = function (...args) {
    counts.fills++;
    return fill.apply(this, args);
  };
  if (window.AudioContext) {
    window.AudioContext = new Proxy(window.AudioContext, {
      construct(target, args) {
        const context = new target(...args);
        contexts.push(context);
        return context;
      },
    });
  }
  let module;
  Object.defineProperty(window, "Module", {
    configurable: true,
    get: () => module,
    set(value) {
      if (value && typeof value.vantorelNextKey === "function" && !value.__counted) {
        const next = value.vantorelNextKey;
        const sleepOwn = value.vantorelSleep;
        value.vantorelNextKey = (...args) => {
          counts.polls++;
          return next(...args);
        };
        value.vantorelSleep = (...args) => {
          counts.sleeps++;
          return sleepOwn(...args);
        };
        value.__counted = true;
      }
      module = value;
    },
  });
}

async function launchBrowser() {
  return chromium.launch({ executablePath: "/usr/bin/chromium", headless: true });
}

function browserCpu(rootPid) {
  const byRole = { renderer: 0, gpu: 0, audio: 0, other: 0 };
  const sample = new Map();
  for (const pid of processTree(rootPid)) {
    const role = chromiumRole(pid);
    const ns = cpuNs(pid);
    byRole[role] += ns;
    sample.set(pid, { role, ns });
  }
  return sample;
}

function cpuDelta(before, after, seconds) {
  const share = { renderer: 0, gpu: 0, audio: 0, other: 0 };
  for (const [pid, { role, ns }] of after) {
    share[role] += ns - (before.get(pid)?.ns ?? 0);
  }
  for (const role of Object.keys(share)) share[role] = (100 * share[role]) / (seconds * 1e9);
  share.page = share.renderer + share.gpu;
  return share;
}

// Measures WINDOWS windows of SECONDS on an open page.
async function pageWindows(page) {
  // The browser is this script's child; the script's own process counts as other.
  const rootPid = process.pid;
  const results = [];
  for (let w = 0; w < WINDOWS; w++) {
    const before = browserCpu(rootPid);
    const countsBefore = await page.evaluate(() => ({ ...window.__bench.counts }));
    const start = process.hrtime.bigint();
    await sleep(SECONDS * 1000);
    const countsAfter = await page.evaluate(() => ({ ...window.__bench.counts }));
    const after = browserCpu(rootPid);
    const seconds = Number(process.hrtime.bigint() - start) / 1e9;
    const rates = {};
    for (const key of Object.keys(countsAfter)) rates[key] = (countsAfter[key] - countsBefore[key]) / seconds;
    results.push({ ...cpuDelta(before, after, seconds), ...rates });
  }
  const audio = await page.evaluate(() => window.__bench.contexts.map((c) => c.state).join(",") || "none");
  return { results, audio };
}

async function measureReference(url) {
  const browser = await launchBrowser();
  try {
    const page = await browser.newPage({ viewport: VIEWPORT, reducedMotion: "reduce" });
    await page.addInitScript(installCounters);
    await page.goto(url);
    await sleep(2000);
    return await pageWindows(page);
  } finally {
    await browser.close();
  }
}

async function waitForGreyTitle(page) {
  await page.waitForFunction(
    () => {
      const canvas = document.getElementById("screen");
      if (!canvas || document.body.dataset.state !== "running") return false;
      const p = canvas.getContext("2d").getImageData(0, 0, 1, 1).data;
      return p[0] === 0xaa && p[1] === 0xaa && p[2] === 0xaa;
    },
    null,
    { polling: 100, timeout: 20000 }
  );
}

// The program's page through its four waiting states, and the extras.
async function measureProgramPage(url) {
  const browser = await launchBrowser();
  const states = {};
  try {
    const page = await browser.newPage({ viewport: VIEWPORT, reducedMotion: "reduce" });
    await page.addInitScript(installCounters);
    await page.goto(url);
    await waitForGreyTitle(page);
    await sleep(1000);
    states.title = await pageWindows(page);
    await page.keyboard.press("x");
    await sleep(1500);
    states.wheel = await pageWindows(page);
    await page.keyboard.press("n");
    await sleep(700);
    await page.keyboard.press("n");
    await sleep(4000);
    states.prompt = await pageWindows(page);
    for (let i = 0; i < 4; i++) {
      await page.keyboard.press(" ");
      await sleep(1000);
    }
    await sleep(1000);
    states.closing = await pageWindows(page);
    await page.close();

    // The page prompt with the line's animation playing under the picture.
    const playing = await browser.newPage({ viewport: VIEWPORT });
    await playing.addInitScript(installCounters);
    await playing.goto(`${url}?z0=50&load=open`);
    await sleep(8000);
    states.animation = await pageWindows(playing);
    await playing.close();

    // The title where the room asks for a fractional scale.
    const fractional = await browser.newPage({ viewport: FRACTIONAL_VIEWPORT, reducedMotion: "reduce" });
    await fractional.addInitScript(installCounters);
    await fractional.goto(url);
    await waitForGreyTitle(fractional);
    await sleep(1000);
    states.fractional = await pageWindows(fractional);
  } finally {
    await browser.close();
  }
  return states;
}

// The page prompt of a line, its figure in view and the line paused by its
// button, then the same with the figure not shown.
async function measurePausedLine(url) {
  const browser = await launchBrowser();
  try {
    const page = await browser.newPage({ viewport: VIEWPORT });
    await page.addInitScript(installCounters);
    await page.goto(`${url}?z0=50&load=100+j50`);
    await page.waitForFunction(() => window.vantorel?.features.line?.animation.state().frame >= 0, null, { timeout: 20000 });
    await page.evaluate(() => document.getElementById("animation-figure").scrollIntoView({ block: "center" }));
    await sleep(1000);
    await page.click("#animation-play");
    await sleep(1000);
    const paused = await pageWindows(page);
    await page.evaluate(() => (document.getElementById("animation-figure").style.display = "none"));
    await sleep(1000);
    const noFigure = await pageWindows(page);
    return { paused, noFigure };
  } finally {
    await browser.close();
  }
}

// ---- The window ----

function startXvfb() {
  const xvfb = spawn("Xvfb", ["-displayfd", "3", "-screen", "0", "1280x1024x24", "-nolisten", "tcp", "-noreset"], {
    stdio: ["ignore", "ignore", "ignore", "pipe"],
  });
  return new Promise((resolve, reject) => {
    let text = "";
    xvfb.stdio[3].on("data", (chunk) => {
      text += chunk;
      if (text.includes("\n")) resolve({ xvfb, display: `:${text.trim()}` });
    });
    xvfb.on("exit", () => reject(new Error("Xvfb did not start")));
  });
}

function xdotool(display, ...args) {
  return execFileSync("xdotool", args, { env: { ...process.env, DISPLAY: display }, encoding: "utf8" }).trim();
}

// Address of a global of the program in its memory: the symbol's place in the
// file, plus where the file was loaded.
function symbolReader(binary, pid, names) {
  const symbols = new Map();
  for (const line of execFileSync("nm", [binary], { encoding: "utf8" }).split("\n")) {
    const [address, , name] = line.split(" ");
    if (names.includes(name)) symbols.set(name, parseInt(address, 16));
  }
  if (symbols.size !== names.length) return null;
  const real = realpathSync(binary);
  const maps = readFileSync(`/proc/${pid}/maps`, "utf8").split("\n");
  const first = maps.find((l) => l.endsWith(real) && l.split(/\s+/)[2] === "00000000");
  if (!first) return null;
  const base = parseInt(first.split("-")[0], 16);
  return () => {
    const values = {};
    const fd = openSync(`/proc/${pid}/mem`, "r");
    try {
      for (const [name, offset] of symbols) {
        const buffer = Buffer.alloc(8);
        readSync(fd, buffer, 0, 8, base + offset);
        values[name] = Number(buffer.readBigUInt64LE(0));
      }
    } finally {
      closeSync(fd);
    }
    return values;
  };
}

const EMPTY_POLLS = "_ZN8vantorel19console_empty_pollsE";
const DELAYS = "_ZN8vantorel14console_delaysE";

function readSdlCounts(file) {
  try {
    const data = readFileSync(file);
    return {
      presents: Number(data.readBigUInt64LE(0)),
      polls: Number(data.readBigUInt64LE(8) + data.readBigUInt64LE(16)),
      rects: Number(data.readBigUInt64LE(24)),
      pixels: Number(data.readBigUInt64LE(32)),
    };
  } catch {
    return { presents: 0, polls: 0, rects: 0, pixels: 0 };
  }
}

// Measures WINDOWS windows of SECONDS, every subject in the same windows:
// each a process on an X server of its own, its SDL counts and its wait
// counters where it has them. Returns each subject's list of windows.
async function processWindows(subjects) {
  const results = subjects.map(() => []);
  const sample = (s) => ({
    cpu: cpuNs(s.pid), x: cpuNs(s.xPid), wakes: voluntarySwitches(s.pid), sdl: s.sdl?.(), pace: s.pace?.(),
  });
  for (let w = 0; w < WINDOWS; w++) {
    const before = subjects.map(sample);
    const start = process.hrtime.bigint();
    await sleep(SECONDS * 1000);
    const after = subjects.map(sample);
    const seconds = Number(process.hrtime.bigint() - start) / 1e9;
    subjects.forEach((s, i) => {
      const [b, a] = [before[i], after[i]];
      const result = {
        cpu: (100 * (a.cpu - b.cpu)) / (seconds * 1e9),
        x: (100 * (a.x - b.x)) / (seconds * 1e9),
        wakes: (a.wakes - b.wakes) / seconds,
      };
      result.both = result.cpu + result.x;
      if (s.sdl) {
        result.presents = (a.sdl.presents - b.sdl.presents) / seconds;
        result.polls = (a.sdl.polls - b.sdl.polls) / seconds;
        const presents = a.sdl.presents - b.sdl.presents;
        result.rectsEach = presents > 0 ? (a.sdl.rects - b.sdl.rects) / presents : 0;
        result.pixelsEach = presents > 0 ? (a.sdl.pixels - b.sdl.pixels) / presents : 0;
      }
      if (s.pace) {
        result.emptyPolls = (a.pace[EMPTY_POLLS] - b.pace[EMPTY_POLLS]) / seconds;
        result.delays = (a.pace[DELAYS] - b.pace[DELAYS]) / seconds;
      }
      results[i].push(result);
    });
  }
  return results;
}

async function waitForWindow(display, pid, name) {
  for (let i = 0; i < 100; i++) {
    try {
      const found = xdotool(display, "search", "--all", "--pid", String(pid), "--name", `^${name}$`);
      if (found) return found.split("\n")[0];
    } catch {
      // not yet
    }
    await sleep(100);
  }
  throw new Error(`the window ${name} did not open`);
}

// The pace of the rays or the wheel as the window's pixels show it
// (pace_probe.c), over PACE_SECONDS outside the measured windows.
const PACE_SECONDS = 5;
function pixelPace(probe, display, windowId, what) {
  try {
    const out = execFileSync(probe, [what, windowId, String(PACE_SECONDS)], {
      env: { ...process.env, DISPLAY: display }, encoding: "utf8",
    });
    return Number(out.trim());
  } catch {
    return NaN;
  }
}

// The program, the floor program (floor.c) and the idle reference each on an
// X server of their own, all measured in the same windows; the program goes
// through its four waiting states while the other two stay as they are.
async function measureWindow(program, reference) {
  const work = mkdtempSync(path.join(os.tmpdir(), "vantorel-idle-"));
  const servers = [];
  const children = [];
  try {
    const sdlFlags = execFileSync("pkg-config", ["--cflags", "sdl2"], { encoding: "utf8" }).trim().split(/\s+/);
    const sdlLibs = execFileSync("pkg-config", ["--libs", "sdl2"], { encoding: "utf8" }).trim().split(/\s+/);
    const preload = path.join(work, "sdl_counts.so");
    execFileSync("cc", ["-O2", "-shared", "-fPIC", ...sdlFlags, "-o", preload, path.join(HERE, "sdl_counts.c"), "-ldl"]);
    const floor = path.join(work, "floor");
    execFileSync("cc", ["-O2", ...sdlFlags, "-o", floor, path.join(HERE, "floor.c"), ...sdlLibs]);
    const probe = path.join(work, "pace_probe");
    execFileSync("cc", ["-O2", "-o", probe, path.join(HERE, "pace_probe.c"), "-lX11", "-lm"]);
    const server = async () => {
      const started = await startXvfb();
      servers.push(started.xvfb);
      return started;
    };
    const baseEnv = (display) => {
      const env = { ...process.env, DISPLAY: display, SDL_AUDIODRIVER: process.env.SDL_AUDIODRIVER ?? "dummy" };
      delete env.WAYLAND_DISPLAY;
      return env;
    };

    const own = await server();
    const countsFile = path.join(work, "counts");
    const app = spawn(program, [], {
      env: { ...baseEnv(own.display), LD_PRELOAD: preload, VANTOREL_SDL_COUNTS: countsFile }, stdio: "ignore",
    });
    children.push(app);
    const windowId = await waitForWindow(own.display, app.pid, "Vantorel");
    xdotool(own.display, "windowfocus", "--sync", windowId);
    const geometry = /Geometry: (\d+)x(\d+)/.exec(xdotool(own.display, "getwindowgeometry", windowId));

    const floorServer = await server();
    const floorCounts = path.join(work, "floor-counts");
    const floorApp = spawn(floor, [geometry[1], geometry[2]], {
      env: { ...baseEnv(floorServer.display), LD_PRELOAD: preload, VANTOREL_SDL_COUNTS: floorCounts }, stdio: "ignore",
    });
    children.push(floorApp);
    await waitForWindow(floorServer.display, floorApp.pid, "floor");

    let idle = null;
    if (reference) {
      const idleServer = await server();
      const [command, ...args] = reference.split(" ");
      idle = spawn(command, args, { env: baseEnv(idleServer.display), stdio: "ignore" });
      idle.xPid = idleServer.xvfb.pid;
      children.push(idle);
    }
    await sleep(reference ? 4000 : 1000);

    const pace = symbolReader(program, app.pid, [EMPTY_POLLS, DELAYS]);
    const subjects = [
      { pid: app.pid, xPid: own.xvfb.pid, sdl: () => readSdlCounts(countsFile), pace },
      { pid: floorApp.pid, xPid: floorServer.xvfb.pid, sdl: () => readSdlCounts(floorCounts) },
    ];
    if (idle && idle.exitCode === null) subjects.push({ pid: idle.pid, xPid: idle.xPid });
    const states = {};
    const measure = async (key) => {
      const [mine, floorResults, idleResults] = await processWindows(subjects);
      states[key] = { program: mine, floor: floorResults, idle: idleResults ?? null };
    };
    await measure("title");
    states.title.pixels = pixelPace(probe, own.display, windowId, "rays");
    xdotool(own.display, "key", "x");
    await sleep(1500);
    await measure("wheel");
    states.wheel.pixels = pixelPace(probe, own.display, windowId, "wheel");
    xdotool(own.display, "key", "n");
    await sleep(700);
    xdotool(own.display, "key", "n");
    await sleep(4000);
    await measure("prompt");
    for (let i = 0; i < 4; i++) {
      xdotool(own.display, "key", "space");
      await sleep(1000);
    }
    await sleep(1000);
    await measure("closing");
    return { states, pace: pace !== null, idleUp: subjects.length === 3 };
  } finally {
    for (const child of children) child.kill("SIGKILL");
    for (const xvfb of servers) xvfb.kill("SIGTERM");
    rmSync(work, { recursive: true, force: true });
  }
}

// ---- The run ----

const STATES = [
  ["title", "title"],
  ["wheel", "question wheel"],
  ["prompt", "page prompt"],
  ["closing", "closing screen"],
];
const PAGE_EXTRAS = [
  ["animation", "page prompt, line animation playing"],
  ["fractional", "title at 1280 x 800 (smoothed copy)"],
  ["paused", "page prompt, the line paused in view"],
  ["noFigure", "page prompt, the line paused, its figure not shown"],
];

async function runPage(site) {
  const server = await startServer(site);
  const references = await startServer(path.join(HERE, "pages"));
  try {
    const refs = {};
    for (const name of ["frame", "repaint10", "empty", "wake4"]) {
      refs[name] = await measureReference(`${references.url}${name}.html`);
    }
    const states = await measureProgramPage(server.url);
    Object.assign(states, await measurePausedLine(server.url));
    const refRows = [
      ["a few pixels each animation frame", refs.frame],
      ["the whole canvas ten times a second", refs.repaint10],
      ["an empty page", refs.empty],
      ["a wake every 4 ms", refs.wake4],
    ].map(([label, r]) => [label, pair(r.results.map((x) => x.page)), pair(r.results.map((x) => x.audio)),
      pair(r.results.map((x) => x.wakes), 0), pair(r.results.map((x) => x.puts + x.fills), 0)]);
    console.log(`Reference pages: renderer + GPU, % of one core (min / median of ${WINDOWS} x ${SECONDS} s)`);
    table(["page", "renderer + GPU", "audio", "wakes/s", "draws/s"], refRows);

    const medianOf = (r, key) => minMedian(r.results.map((x) => x[key])).median;
    const frame = medianOf(refs.frame, "page");
    const repaint = medianOf(refs.repaint10, "page");
    const empty = medianOf(refs.empty, "page");
    const rows = [...STATES, ...PAGE_EXTRAS].map(([key, label]) => {
      const r = states[key].results;
      const page = minMedian(r.map((x) => x.page)).median;
      let against;
      if (key === "title" || key === "wheel") against = `${fmt(page / frame, 2)} x frame ref (target <= 1.2)`;
      else if (key === "prompt") against = `${fmt(page - empty, 2)} above empty (target <= 0.5)`;
      else if (key === "closing") against = `${fmt(page / repaint, 2)} x repaint ref (target <= 1)`;
      else if (key === "paused") against = `${fmt(page - empty, 2)} above empty (target <= 0.5)`;
      else if (key === "noFigure") against = `${fmt(page - empty, 2)} above empty`;
      else against = `${fmt(page / frame, 2)} x frame ref`;
      const pace =
        key === "title" ? `${fmt(minMedian(r.map((x) => x.polls / 2)).median, 0)} rays/s`
        : key === "wheel" ? `${fmt(minMedian(r.map((x) => x.polls / 4)).median, 0)} steps/s`
        : "";
      return [label, pair(r.map((x) => x.page)), against, pair(r.map((x) => x.audio)), states[key].audio,
        pair(r.map((x) => x.wakes), 0), pair(r.map((x) => x.sleeps), 0), pair(r.map((x) => x.puts), 0), pace];
    });
    console.log(`The page at ${VIEWPORT.width} x ${VIEWPORT.height}: renderer + GPU, % of one core; per second: wake-ups (timer and frame callbacks),`);
    console.log("the program's sleeps, canvas puts; pace from its key polls (2 a ray, 4 a wheel step)");
    table(["state", "renderer + GPU", "against", "audio", "AudioContext", "wakes/s", "sleeps/s", "puts/s", "pace"], rows);
  } finally {
    await server.close();
    await references.close();
  }
}

async function runWindow(program, reference) {
  const { states, pace, idleUp } = await measureWindow(program, reference);
  const median = (r, key) => minMedian(r.map((x) => x[key])).median;
  const rows = STATES.map(([key, label]) => {
    const { program: r, floor, idle } = states[key];
    const both = median(r, "both");
    const paceText =
      !pace ? ""
      : key === "title" ? `${fmt(median(r, "emptyPolls"), 0)} rays/s`
      : key === "wheel" ? `${fmt(median(r, "delays"), 0)} steps/s`
      : "";
    const pixels = states[key].pixels !== undefined ? fmt(states[key].pixels, 1) : "";
    return [label, pair(r.map((x) => x.cpu)), pair(r.map((x) => x.x)), pair(r.map((x) => x.both)),
      pair(floor.map((x) => x.both)), `${fmt(both / median(floor, "both"), 2)} x`,
      idle ? pair(idle.map((x) => x.both)) : "-", idle ? `${fmt(both / median(idle, "both"), 2)} x` : "-",
      pair(r.map((x) => x.wakes), 0), pair(r.map((x) => x.presents), 0),
      `${fmt(median(r, "rectsEach"), 1)} / ${fmt(median(r, "pixelsEach"), 0)}`, pair(r.map((x) => x.polls), 0),
      paceText, pixels];
  });
  console.log(`The window under Xvfb: % of one core (min / median of ${WINDOWS} x ${SECONDS} s), each program counted with`);
  console.log("its own X server, the floor program and the idle reference measured in the same windows; per second:");
  console.log("the program's wake-ups (its main thread's voluntary sleeps), presents (with the median rectangles and pixels");
  console.log("each sends on) and SDL input polls; pace from");
  console.log(`the program's own wait counters and, read from the window's pixels over ${PACE_SECONDS} s after the windows, rays or steps a second`);
  table(["state", "program", "its X", "program + X", "floor + X", "x floor (target <= 1.2)", `${reference ?? "idle"} + X`,
    "x idle ref", "wakes/s", "presents/s", "rects / pixels a present", "polls/s", "pace", "pace, pixels"], rows);
  const floorAll = STATES.flatMap(([key]) => states[key].floor);
  console.log(`Floor program (one 8 x 8 square a refresh), all windows: ${pair(floorAll.map((x) => x.cpu))} % + X ` +
    `${pair(floorAll.map((x) => x.x))} %, ${pair(floorAll.map((x) => x.wakes), 0)} wakes/s, ` +
    `${pair(floorAll.map((x) => x.presents), 0)} presents/s`);
  if (idleUp) {
    const idleAll = STATES.flatMap(([key]) => states[key].idle);
    console.log(`Idle reference (${reference}), all windows: ${pair(idleAll.map((x) => x.cpu))} % + X ` +
      `${pair(idleAll.map((x) => x.x))} %, ${pair(idleAll.map((x) => x.wakes), 0)} wakes/s`);
  } else if (reference) {
    console.log(`Idle reference (${reference}) did not stay up; no ratio.`);
  }
  console.log("");
}

// ---- The page's extras: its weight and the line in motion ----

// Everything fetched over HTTP up to the title frame, each file
// gzip-compressed as a server would send it.
async function firstLoad(url, site) {
  const browser = await launchBrowser();
  try {
    const context = await browser.newContext({ viewport: VIEWPORT });
    const fetched = [];
    let shown = false;
    context.on("requestfinished", (request) => {
      if (!shown) fetched.push(new URL(request.url()).pathname.slice(1) || "index.html");
    });
    const page = await context.newPage();
    await page.goto(url);
    await waitForGreyTitle(page);
    shown = true;
    return fetched.map((file) => [file, gzipSync(readFileSync(path.join(site, file)), { level: 9 }).length]);
  } finally {
    await browser.close();
  }
}

// Lets the benchmark hide the page as a browser hides a tab: document.hidden
// and a visibilitychange event.
function installHidden() {
  let hidden = false;
  Object.defineProperty(document, "hidden", { get: () => hidden, configurable: true });
  Object.defineProperty(document, "visibilityState", { get: () => (hidden ? "hidden" : "visible"), configurable: true });
  window.__setHidden = (on) => {
    hidden = on;
    document.dispatchEvent(new Event("visibilitychange"));
  };
}

// The page prompt of a line, its figure in view playing, paused, hidden and
// scrolled out of view while it would play.
async function measureLine(url) {
  const browser = await launchBrowser();
  const states = {};
  try {
    const page = await browser.newPage({ viewport: VIEWPORT });
    await page.addInitScript(installCounters);
    await page.addInitScript(installHidden);
    await page.goto(`${url}?z0=50&load=100+j50`);
    await page.waitForFunction(() => window.vantorel?.features.line?.animation.state().frame >= 0, null, { timeout: 20000 });
    const state = () => page.evaluate(() => window.vantorel.features.line.animation.state());
    await page.evaluate(() => document.getElementById("animation-figure").scrollIntoView({ block: "center" }));
    await sleep(2000);
    states.playing = { ...(await pageWindows(page)), state: await state() };
    await page.click("#animation-play");
    await sleep(1000);
    states.paused = { ...(await pageWindows(page)), state: await state() };
    // The same page, the line paused and its figure not shown: what the page
    // costs around the line (the program's sleeps at its page prompt).
    await page.evaluate(() => (document.getElementById("animation-figure").style.display = "none"));
    await sleep(1000);
    states.noFigure = await pageWindows(page);
    await page.evaluate(() => (document.getElementById("animation-figure").style.display = ""));
    await sleep(500);
    // The reference in place: the same page, the line paused, and its moving
    // canvas drawn again at every animation frame with the marks shown.
    await page.evaluate(() => {
      const canvas = document.getElementById("animation-canvas");
      const context = canvas.getContext("2d");
      // The frame shown, moved by half a unit every other frame.
      const { width, frame } = window.vantorel.features.line.animation.marks();
      let n = 0;
      window.__reference = true;
      const draw = () => {
        if (!window.__reference) return;
        context.setTransform(1, 0, 0, 1, 0, 0);
        context.clearRect(0, 0, canvas.width, canvas.height);
        const scale = canvas.width / width;
        context.setTransform(scale, 0, 0, scale, (n++ % 2) * 0.5 * scale, 0);
        for (const mark of frame) {
          context.beginPath();
          context.moveTo(mark.p[0], mark.p[1]);
          for (let i = 2; i < mark.p.length; i += 2) context.lineTo(mark.p[i], mark.p[i + 1]);
          context.strokeStyle = mark.c;
          context.lineWidth = mark.w;
          context.stroke();
        }
        requestAnimationFrame(draw);
      };
      requestAnimationFrame(draw);
    });
    await sleep(1000);
    states.inPlace = await pageWindows(page);
    await page.evaluate(() => (window.__reference = false));
    await page.click("#animation-play");
    await page.evaluate(() => window.__setHidden(true));
    await sleep(1000);
    states.hidden = { ...(await pageWindows(page)), state: await state() };
    await page.evaluate(() => window.__setHidden(false));
    await page.evaluate(() => {
      document.body.style.paddingBottom = "3000px";
      window.scrollTo(0, document.body.scrollHeight);
    });
    await sleep(1000);
    states.away = { ...(await pageWindows(page)), state: await state() };
  } finally {
    await browser.close();
  }
  return states;
}

async function runExtras(site) {
  const server = await startServer(site);
  const references = await startServer(path.join(HERE, "pages"));
  try {
    const files = await firstLoad(server.url, site);
    const total = files.reduce((sum, [, size]) => sum + size, 0);
    const module = files.filter(([file]) => /^vantorel\.(js|wasm)$/.test(file)).reduce((sum, [, size]) => sum + size, 0);
    console.log("The page's first load over HTTP up to the title frame, each file gzip-compressed (level 9):");
    table(["file", "bytes"], [...files, ["total", total], ["of which the program (vantorel.js, .wasm)", module]]);
    console.log(`Against the limit of 60 KB: ${fmt(total / 1000, 1)} KB (${fmt((100 * total) / 60000, 0)} %)\n`);

    const refs = {};
    for (const name of ["line-frame", "frame", "empty"]) refs[name] = await measureReference(`${references.url}${name}.html`);
    const states = await measureLine(server.url);
    const medianOf = (r) => minMedian(r.results.map((x) => x.page)).median;
    const lineFrame = medianOf(refs["line-frame"]);
    const empty = medianOf(refs.empty);
    const rows = [
      ["reference: the figure's canvas drawn every animation frame", refs["line-frame"], ""],
      ["reference: a few pixels each animation frame", refs.frame, ""],
      ["reference: an empty page", refs.empty, ""],
      ["reference in place: the page, line paused, its canvas drawn every frame", states.inPlace, ""],
      ["reference in place: the page, line paused, its figure not shown", states.noFigure, ""],
      ["line playing, in view", states.playing, "x line-frame ref; x in-place ref (target <= 1)"],
      ["line paused", states.paused, "above empty (target <= 0.5); above the page without the figure"],
      ["line playing, page hidden", states.hidden, "above empty (target <= 0.5)"],
      ["line playing, scrolled out of view", states.away, "above empty (target <= 0.5)"],
    ].map(([label, r, target]) => {
      const value = medianOf(r);
      const inPlace = medianOf(states.inPlace);
      const against =
        target === "" ? ""
        : target.startsWith("x") ? `${fmt(value / lineFrame, 2)} x line-frame ref; ${fmt(value / inPlace, 2)} x in-place ref (target <= 1)`
        : target.includes("without the figure")
          ? `${fmt(value - empty, 2)} above empty (target <= 0.5); ${fmt(value - medianOf(states.noFigure), 2)} above the page without the figure`
          : `${fmt(value - empty, 2)} ${target}`;
      const shown = r.state ? `${r.state.moving ? "moving" : "still"}, in view ${r.state.inView}` : "";
      return [label, pair(r.results.map((x) => x.page)), against, pair(r.results.map((x) => x.wakes), 0), shown];
    });
    console.log(`The line in motion at ${VIEWPORT.width} x ${VIEWPORT.height} (the program at its page prompt): renderer + GPU,`);
    console.log(`% of one core, min / median of ${WINDOWS} x ${SECONDS} s; wake-ups are timer and frame callbacks a second`);
    table(["state", "renderer + GPU", "against", "wakes/s", "figure"], rows);
  } finally {
    await server.close();
    await references.close();
  }
}

// "Switch on" on the page: the line in motion paused (reduced motion), the
// view playing an ideal source into an open line, which rings for 200 T.
async function measureSwitchOn(url) {
  const browser = await launchBrowser();
  const states = {};
  try {
    const page = await browser.newPage({ viewport: VIEWPORT, reducedMotion: "reduce" });
    await page.addInitScript(installCounters);
    await page.addInitScript(installHidden);
    await page.goto(`${url}?z0=50&load=open`);
    await page.waitForFunction(() => window.vantorel?.features.line?.animation.state().frame >= 0, null, { timeout: 20000 });
    await sleep(1000);
    states.shut = await pageWindows(page);
    await page.click("#switch-on-open");
    await page.waitForFunction(() => (window.vantorel.features.transient?.switchOn.state().run ?? null) !== null, null, { timeout: 20000 });
    await page.fill("#switch-rg", "0");
    await page.dispatchEvent("#switch-rg", "change");
    await page.waitForFunction(() => window.vantorel.features.transient.switchOn.state().until === 200, null, { timeout: 20000 });
    const state = () => page.evaluate(() => {
      const s = window.vantorel.features.transient.switchOn.state();
      return { moving: s.playing && s.waiting, inView: true, t: s.t };
    });
    await page.evaluate(() => document.getElementById("switch-line").scrollIntoView({ block: "center" }));
    await page.click("#switch-play");
    await sleep(1000);
    states.playing = { ...(await pageWindows(page)), state: await state() };
    await page.click("#switch-play");
    await sleep(1000);
    states.paused = { ...(await pageWindows(page)), state: await state() };
    await page.click("#switch-start");
    await page.click("#switch-play");
    await page.evaluate(() => window.__setHidden(true));
    await sleep(1000);
    states.hidden = { ...(await pageWindows(page)), state: await state() };
    await page.evaluate(() => window.__setHidden(false));
    await page.evaluate(() => window.scrollTo(0, 0));
    await sleep(1000);
    states.away = { ...(await pageWindows(page)), state: await state() };
  } finally {
    await browser.close();
  }
  return states;
}

async function runSwitchOn(site) {
  const server = await startServer(site);
  const references = await startServer(path.join(HERE, "pages"));
  try {
    const refs = {};
    for (const name of ["line-frame", "empty"]) refs[name] = await measureReference(`${references.url}${name}.html`);
    const states = await measureSwitchOn(server.url);
    const medianOf = (r) => minMedian(r.results.map((x) => x.page)).median;
    const lineFrame = medianOf(refs["line-frame"]);
    const empty = medianOf(refs.empty);
    const rows = [
      ["reference: a figure's canvas drawn every animation frame", refs["line-frame"], ""],
      ["reference: an empty page", refs.empty, ""],
      ["the page, the view shut", states.shut, ""],
      ["switch on playing, in view", states.playing, "x"],
      ["switch on paused", states.paused, "above empty (target <= 0.5)"],
      ["switch on playing, page hidden", states.hidden, "above empty (target <= 0.5)"],
      ["switch on playing, scrolled out of view", states.away, "above empty (target <= 0.5)"],
    ].map(([label, r, target]) => {
      const value = medianOf(r);
      const against =
        target === "" ? ""
        : target === "x" ? `${fmt(value / lineFrame, 2)} x the canvas reference (target <= 1)`
        : `${fmt(value - empty, 2)} ${target}`;
      const shown = r.state ? `${r.state.moving ? "moving" : "still"}, t ${fmt(r.state.t, 2)} T` : "";
      return [label, pair(r.results.map((x) => x.page)), against, pair(r.results.map((x) => x.wakes), 0), shown];
    });
    console.log(`Switch on at ${VIEWPORT.width} x ${VIEWPORT.height}, the line in motion paused: renderer + GPU,`);
    console.log(`% of one core, min / median of ${WINDOWS} x ${SECONDS} s; wake-ups are timer and frame callbacks a second`);
    table(["state", "renderer + GPU", "against", "wakes/s", "view"], rows);
  } finally {
    await server.close();
    await references.close();
  }
}

if (options.only === "switch-on") {
  if (!options.site) throw new Error("--site DIR is needed for the page");
  await runSwitchOn(path.resolve(options.site));
}
if (options.only === "extras") {
  if (!options.site) throw new Error("--site DIR is needed for the page");
  await runExtras(path.resolve(options.site));
}
if (!options.only || options.only === "page") {
  if (!options.site) throw new Error("--site DIR is needed for the page");
  await runPage(path.resolve(options.site));
}
if (!options.only || options.only === "window") {
  if (!options.program) throw new Error("--program BINARY is needed for the window");
  await runWindow(path.resolve(options.program), options.reference ?? "dosbox");
}
