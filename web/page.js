// The page around the program: the canvas, the keyboard, the tone and the
// program's end. The program (vantorel.js and vantorel.wasm) calls the
// vantorel* functions of Module below; the page never calls into it while it
// runs, only wakes it from a sleep.
"use strict";

(function () {
  const WIDTH = 640;
  const HEIGHT = 480;
  // Keys waiting for the program to poll; it polls every few milliseconds,
  // and its own buffer holds only 15.
  const KEY_QUEUE_LIMIT = 64;
  const TONE_VOLUME = 0.05;

  const canvas = document.getElementById("screen");
  const keysLine = document.getElementById("keys");
  const statusLine = document.getElementById("status");
  const statusText = document.getElementById("status-text");
  const restartButton = document.getElementById("restart");
  const context = canvas.getContext("2d", { alpha: false });

  let state = "loading"; // then "running", and "ended" or "failed"
  let printed = [];
  let image = null; // ImageData over the program's picture in its memory
  let imageAt = -1;

  function setState(next) {
    state = next;
    document.body.dataset.state = next;
  }

  // ---- The canvas at the largest whole scale that fits ----

  function fit() {
    const ratio = window.devicePixelRatio || 1;
    const below = keysLine.offsetHeight + statusLine.offsetHeight + 24;
    const room = Math.min(
      (document.documentElement.clientWidth * ratio) / WIDTH,
      ((window.innerHeight - below) * ratio) / HEIGHT
    );
    // Whole device pixels per screen pixel, so every pixel is the same size.
    const scale = Math.max(1, Math.floor(room));
    canvas.style.width = (WIDTH * scale) / ratio + "px";
    canvas.style.height = (HEIGHT * scale) / ratio + "px";
  }

  // ---- Keys ----

  const PROGRAM_KEYS = new Set([
    "Backspace", "Tab", "Enter", "Escape", "ArrowUp", "ArrowDown", "ArrowLeft",
    "ArrowRight", "Home", "End", "PageUp", "PageDown", "Insert", "Delete",
  ]);

  const keyQueue = [];
  let wake = null; // ends the program's current sleep early

  // Keys the program acts on must not also scroll, move the focus or go back
  // a page. Ctrl combinations and function keys stay the browser's too.
  function programKey(event) {
    if (event.ctrlKey && !event.altKey) return false;
    return event.key.length === 1 || PROGRAM_KEYS.has(event.key);
  }

  function onKeyDown(event) {
    if (state !== "running" || event.metaKey || event.isComposing) return;
    unlockAudio();
    if (programKey(event)) event.preventDefault();
    if (keyQueue.length < KEY_QUEUE_LIMIT) {
      keyQueue.push({ key: event.key, code: event.code, ctrl: event.ctrlKey, alt: event.altKey });
    }
    if (wake !== null) {
      const wakeUp = wake;
      wake = null;
      queueMicrotask(wakeUp);
    }
  }

  // ---- Sound: a square wave while the program's tone is on ----

  let audio = null;
  let gain = null;
  let oscillator = null;

  // Browsers let a page make sound only after the user did something on it.
  function unlockAudio() {
    try {
      if (audio === null) {
        const AudioContext = window.AudioContext || window.webkitAudioContext;
        if (!AudioContext) return;
        audio = new AudioContext();
        gain = audio.createGain();
        gain.gain.value = TONE_VOLUME;
        gain.connect(audio.destination);
      }
      if (audio.state === "suspended") audio.resume().catch(() => {});
    } catch (error) {
      audio = null;
    }
  }

  function tone(hertz) {
    try {
      if (oscillator !== null) {
        oscillator.stop();
        oscillator.disconnect();
        oscillator = null;
      }
      if (hertz <= 0 || audio === null || audio.state !== "running") return;
      oscillator = audio.createOscillator();
      oscillator.type = "square";
      oscillator.frequency.value = hertz;
      oscillator.connect(gain);
      oscillator.start();
    } catch (error) {
      oscillator = null;
    }
  }

  // ---- The program's end ----

  function say(text) {
    statusText.textContent = text;
  }

  function offerRestart() {
    tone(0);
    restartButton.hidden = false;
    restartButton.focus();
  }

  function ended(status) {
    if (state === "ended" || state === "failed") return;
    setState("ended");
    document.body.dataset.exitStatus = String(status);
    const message = printed.join(" ");
    if (status === 0) {
      say("Vantorel has ended.");
    } else {
      say("Vantorel stopped" + (message ? ": " + message : " (exit status " + status + ")."));
    }
    offerRestart();
  }

  function failed(what) {
    if (state === "ended" || state === "failed") return;
    setState("failed");
    say("Vantorel stopped with an error: " + what);
    offerRestart();
  }

  function finished(error) {
    if (error && error.name === "ExitStatus") {
      ended(error.status);
    } else {
      failed(error && error.message ? error.message : String(error));
    }
  }

  function start() {
    setState("running");
    say("");
    let result;
    try {
      result = Module.ccall("main", "number", [], [], { async: true });
    } catch (error) {
      finished(error);
      return;
    }
    Promise.resolve(result).then(ended, finished);
  }

  // ---- What the program calls ----

  window.Module = {
    print(text) {
      printed.push(text);
      console.log(text);
    },
    printErr(text) {
      console.warn(text);
    },
    onRuntimeInitialized: start,
    onExit: ended,
    onAbort: failed,

    vantorelOpen() {
      return context !== null;
    },
    vantorelClose() {
      tone(0);
    },
    // Copies a rectangle of the program's RGBA picture onto the canvas.
    vantorelPut(pointer, x, y, w, h) {
      const buffer = Module.HEAPU8.buffer;
      if (image === null || imageAt !== pointer || image.data.buffer !== buffer) {
        image = new ImageData(new Uint8ClampedArray(buffer, pointer, WIDTH * HEIGHT * 4), WIDTH, HEIGHT);
        imageAt = pointer;
      }
      context.putImageData(image, 0, 0, x, y, w, h);
    },
    vantorelNextKey() {
      return keyQueue.length > 0 ? keyQueue.shift() : null;
    },
    // Sleeps, waking early for a key.
    vantorelSleep(ms, wakeUp) {
      let timer = 0;
      const done = () => {
        clearTimeout(timer);
        wake = null;
        wakeUp();
      };
      wake = done;
      timer = setTimeout(done, Math.ceil(ms));
    },
    vantorelTone: tone,
  };

  // Without a 2D context the program's graphics start-up fails and says so.
  if (context !== null) {
    context.fillStyle = "#000";
    context.fillRect(0, 0, WIDTH, HEIGHT);
  }
  fit();
  window.addEventListener("resize", fit);
  window.addEventListener("keydown", onKeyDown);
  document.addEventListener("pointerdown", (event) => {
    unlockAudio();
    if (event.target !== restartButton) canvas.focus();
  });
  restartButton.addEventListener("click", () => window.location.reload());
  canvas.focus();
})();
