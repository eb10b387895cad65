// The picture as large as its room allows, in its 4:3 shape. A whole number
// of device pixels per screen pixel keeps every pixel the same size: the
// program's canvas (#screen) is then shown as it is, each pixel a square.
// Where no whole number fills the room, a copy of the picture at the next
// whole scale above (#view, every screen pixel a k x k block) is shown
// reduced smoothly to the room: edges stay sharp and every pixel keeps its
// size, where a direct fractional scale would draw some pixels wider than
// others. #screen then stays on top, invisible, to take the focus and taps.

import { page } from "./page.js";

const WIDTH = 640;
const HEIGHT = 480;
// A whole scale is taken when it fills at least this share of the room.
const WHOLE_SCALE_SHARE = 0.9;
// Space kept free under what must stay in sight with the canvas.
const MARGIN = 16;

const screen = page.canvas;
const copyCanvas = document.getElementById("view");
const stage = document.getElementById("stage");
const room = document.getElementById("room");
let viewContext = null;
let blocks = 0; // device pixels per screen pixel in #view, 0 while it is not used

function copy(x, y, w, h) {
  if (blocks === 0 || viewContext === null) return;
  viewContext.drawImage(screen, x, y, w, h, x * blocks, y * blocks, w * blocks, h * blocks);
}

function useView(k) {
  if (k === blocks) return;
  blocks = k;
  copyCanvas.hidden = k === 0;
  screen.classList.toggle("under", k !== 0);
  if (k === 0) {
    // Frees the large copy.
    copyCanvas.width = WIDTH;
    copyCanvas.height = HEIGHT;
    return;
  }
  copyCanvas.width = WIDTH * k;
  copyCanvas.height = HEIGHT * k;
  viewContext = copyCanvas.getContext("2d", { alpha: false });
  if (viewContext === null) {
    blocks = 0;
    copyCanvas.hidden = true;
    screen.classList.remove("under");
    return;
  }
  viewContext.imageSmoothingEnabled = false;
  copy(0, 0, WIDTH, HEIGHT);
}

function roomSize() {
  if (document.fullscreenElement === stage) return [window.innerWidth, window.innerHeight];
  // What is above the canvas, and what must stay in sight under it (a
  // key pad beside it, on a phone held sideways, or the panel right of it in
  // the projector view, is not under it).
  const box = room.getBoundingClientRect();
  const top = box.top;
  let used = top + window.scrollY + MARGIN;
  for (const bar of document.querySelectorAll("[data-fit-below]")) {
    const b = bar.getBoundingClientRect();
    if (b.top > top + 1 && b.left < box.right && b.right > box.left) used += bar.offsetHeight;
  }
  // Never so small that the picture is lost.
  return [room.clientWidth || document.documentElement.clientWidth, Math.max(HEIGHT / 4, window.innerHeight - used)];
}

function fit() {
  const ratio = window.devicePixelRatio || 1;
  const [roomWidth, roomHeight] = roomSize();
  const fraction = Math.min(roomWidth / WIDTH, roomHeight / HEIGHT);
  const wholeDevice = Math.floor(fraction * ratio);
  const whole = wholeDevice >= fraction * ratio * WHOLE_SCALE_SHARE && wholeDevice > 0;
  const scale = whole ? wholeDevice / ratio : fraction;
  const width = WIDTH * scale;
  const height = HEIGHT * scale;
  for (const canvas of [screen, copyCanvas]) {
    canvas.style.width = width + "px";
    canvas.style.height = height + "px";
  }
  const full = document.fullscreenElement === stage;
  stage.style.width = full ? "" : width + "px";
  stage.style.height = full ? "" : height + "px";
  const left = full ? (roomWidth - width) / 2 : 0;
  const top = full ? (roomHeight - height) / 2 : 0;
  for (const canvas of [screen, copyCanvas]) {
    canvas.style.left = left + "px";
    canvas.style.top = top + "px";
  }
  useView(whole ? 0 : Math.ceil(fraction * ratio));
}

page.onPut(copy);
page.fit = fit;
window.addEventListener("resize", fit);
// A change of zoom or of screen changes the device pixel ratio.
if (window.matchMedia) {
  const watchRatio = () => {
    window
      .matchMedia(`(resolution: ${window.devicePixelRatio}dppx)`)
      .addEventListener("change", () => {
        fit();
        watchRatio();
      }, { once: true });
  };
  watchRatio();
}
fit();

export const view = {
  stage,
  // Device pixels per screen pixel in #view, or 0 while #screen is shown as it is.
  blocks: () => blocks,
};
