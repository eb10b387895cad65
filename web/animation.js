// The line in motion, under the canvas. The program hands the figure over
// while it runs (platform/web/line_animation_frames.cpp): first the still
// parts as an SVG document, then the moving parts of each frame of one
// period. The page keeps them and swaps the moving parts in; it never calls
// into the program.
//
// Play/pause, speed and step. Playing asks for an animation frame at a time;
// paused, or with the page hidden, it asks for none, so it costs nothing. It
// starts paused where the browser asks for reduced motion.
// window.vantorelAnimation.state() tells tests what is shown.
"use strict";

(function () {
  const PERIOD_MS = 2000; // one period at speed 1
  const section = document.getElementById("animation");
  const figure = document.getElementById("animation-figure");
  const playButton = document.getElementById("animation-play");
  const stepButton = document.getElementById("animation-step");
  const speedSelect = document.getElementById("animation-speed");
  const reducedMotion = window.matchMedia("(prefers-reduced-motion: reduce)");

  let frames = []; // the moving parts, as SVG markup, one per frame
  let count = 0;
  let moving = null; // the <g> the moving parts go into
  let shown = -1;
  let phase = 0; // in periods, [0, 1)
  let playing = false;
  let request = 0; // the pending animation frame, 0 when none
  let last = 0; // time of the last animation frame
  let userPaused = false; // paused by the student: a new line stays paused

  function show(index) {
    if (moving === null || frames[index] === undefined || index === shown) return;
    moving.innerHTML = frames[index];
    shown = index;
  }

  function frameAt(p) {
    return Math.floor(p * count) % count;
  }

  function tick(now) {
    request = 0;
    if (!playing || document.hidden) return;
    if (last !== 0) {
      phase = (phase + ((now - last) * Number(speedSelect.value)) / PERIOD_MS) % 1;
    }
    last = now;
    show(frameAt(phase));
    request = window.requestAnimationFrame(tick);
  }

  function run() {
    if (request === 0 && playing && !document.hidden && count > 0) {
      last = 0;
      request = window.requestAnimationFrame(tick);
    }
  }

  function halt() {
    if (request !== 0) window.cancelAnimationFrame(request);
    request = 0;
  }

  function setPlaying(on) {
    playing = on;
    playButton.setAttribute("aria-pressed", on ? "true" : "false");
    playButton.textContent = on ? "Pause" : "Play";
    if (on) run();
    else halt();
  }

  function clear() {
    halt();
    frames = [];
    count = 0;
    moving = null;
    shown = -1;
    phase = 0;
    figure.textContent = "";
    section.hidden = true;
  }

  // frame -1: the still parts for `total` frames (none: the line is gone);
  // frame k: the moving parts at k / total of a period.
  function receive(frame, total, svg) {
    if (frame < 0) {
      clear();
      if (total <= 0 || svg === null) return;
      count = total;
      figure.innerHTML = svg;
      const root = figure.querySelector("svg");
      moving = document.createElementNS("http://www.w3.org/2000/svg", "g");
      moving.id = "animation-moving";
      root.appendChild(moving);
      section.hidden = false;
      setPlaying(playing || (!reducedMotion.matches && !userPaused));
      return;
    }
    if (frame >= count) return;
    frames[frame] = svg;
    if (shown === -1 || frame === frameAt(phase)) show(frameAt(phase));
  }

  playButton.addEventListener("click", (event) => {
    userPaused = playing;
    setPlaying(!playing);
    window.vantorelPage.refocus(event);
  });
  stepButton.addEventListener("click", (event) => {
    userPaused = true;
    setPlaying(false);
    if (count > 0) {
      phase = (frameAt(phase) + 1) / count % 1;
      show(frameAt(phase));
    }
    window.vantorelPage.refocus(event);
  });
  speedSelect.addEventListener("change", () => (last = 0));
  document.addEventListener("visibilitychange", () => {
    if (document.hidden) halt();
    else run();
  });
  reducedMotion.addEventListener?.("change", () => {
    if (reducedMotion.matches) setPlaying(false);
  });

  window.Module.vantorelAnimation = receive;
  window.vantorelAnimation = {
    state() {
      return { playing, requested: request !== 0, frame: shown, count, received: frames.filter(Boolean).length };
    },
  };
})();
