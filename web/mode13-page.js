// The page around the show (web/index.html): data files, canvas, keys, the music's
// recording through Web Audio, and the clock the show's ticks follow.
"use strict";
(function () {
  const query = new URLSearchParams(location.search);
  const offline = query.has("offline");
  const canvas = document.getElementById("screen");
  const context2d = canvas.getContext("2d");
  const textImage = context2d.createImageData(720, 400);
  function canvasSize(width, height) {
    if (canvas.width !== width) canvas.width = width;
    if (canvas.height !== height) canvas.height = height;
  }
  const startBox = document.getElementById("start");
  let silentOffset = -performance.now() / 1000;  // the clock without music: the page's, from 0
  const keys = [];
  const viewerKeyQueue = [];
  const music = { context: null, buffer: null, source: null, contextStart: 0, clockAtStart: 0 };
  window.mode13Frames = [];  // ?offline: [frame, tick, crc] of every frame shown
  window.mode13FrameTimes = [];  // ... and when it was shown (ms), for speed
  window.mode13Done = false;

  // The screen's 4:3 place, as large as the tab allows (the show draws the page at its
  // size in device pixels; the text screen is scaled by the browser).
  function fit() {
    const width = Math.floor(Math.min(innerWidth, innerHeight * 4 / 3));
    canvas.style.width = width + "px";
    canvas.style.height = Math.floor(width * 3 / 4) + "px";
  }
  addEventListener("resize", fit);
  fit();
  document.getElementById("full").addEventListener("click", () => {
    document.documentElement.requestFullscreen && document.documentElement.requestFullscreen();
  });

  // Scan codes of the keys the show and the viewer know.
  const scanCodes = { Escape: 1, Space: 57, Enter: 28, KeyP: 25, Period: 52, Comma: 51, KeyI: 23,
    ArrowLeft: 75, ArrowRight: 77, ArrowUp: 72, ArrowDown: 80, Minus: 12, Equal: 13 };
  // The viewer's jumps and overlay, by the names the key script uses.
  const viewerKeys = { PageDown: "PageDown", PageUp: "PageUp", Home: "Home", Tab: "Tab" };
  addEventListener("keydown", (e) => {
    const digit = e.code.match(/^Digit(\d)$/);
    if (digit) viewerKeyQueue.push((e.shiftKey ? "Shift+" : "") + digit[1]);
    else if (e.code in viewerKeys) viewerKeyQueue.push(viewerKeys[e.code]);
    else if (e.code in scanCodes) keys.push(scanCodes[e.code]);
    else return;
    e.preventDefault();
  });

  // Seconds of the music heard since it started (the output's latency taken off).
  function musicElapsed() {
    const latency = music.context.outputLatency || music.context.baseLatency || 0;
    return music.context.currentTime - music.contextStart - latency;
  }
  function clock() {
    if (music.source) return music.clockAtStart + musicElapsed();
    return performance.now() / 1000 + silentOffset;
  }

  const Module = window.Module = {
    arguments: ["a", "b"],
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
    canvas: canvas,
    preRun: [loadData],
    onExit: () => { window.mode13Done = true; },
    mode13Clock: clock,
    // The width in device pixels of the 4:3 place that fits the tab.
    mode13PictureWidth() {
      return Math.floor(Math.min(innerWidth, innerHeight * 4 / 3) * devicePixelRatio);
    },
    mode13DrawPicture(rgbaPtr, width, height) {
      canvasSize(width, height);
      const bytes = new Uint8ClampedArray(Module.HEAPU8.buffer, rgbaPtr, width * height * 4);
      context2d.putImageData(new ImageData(bytes, width, height), 0, 0);
    },
    mode13DrawText(argbPtr) {
      const argb = Module.HEAPU32.subarray(argbPtr >> 2, (argbPtr >> 2) + 720 * 400), pixels = textImage.data;
      for (let i = 0, o = 0; i < argb.length; ++i, o += 4) {
        const c = argb[i];
        pixels[o] = (c >>> 16) & 255; pixels[o + 1] = (c >>> 8) & 255; pixels[o + 2] = c & 255; pixels[o + 3] = 255;
      }
      canvasSize(720, 400);
      context2d.putImageData(textImage, 0, 0);
    },
    mode13NextKey() { return keys.length ? keys.shift() : -1; },
    mode13NextViewerKey() { return viewerKeyQueue.shift() || ""; },
    mode13StartMusic(offsetSeconds, clockAtStart) {
      if (!music.context || !music.buffer) return;
      Module.mode13StopMusic();
      music.clockAtStart = clockAtStart;
      music.source = music.context.createBufferSource();
      music.source.buffer = music.buffer;
      music.source.connect(music.context.destination);
      music.contextStart = music.context.currentTime;
      music.source.start(music.contextStart, offsetSeconds);
    },
    mode13MusicHeard() {
      return music.source ? Math.max(0, musicElapsed()) : -1;
    },
    mode13StopMusic() {
      if (!music.source) return;
      const now = clock();
      music.source.stop();
      music.source = null;
      silentOffset = now - performance.now() / 1000;
    },
    mode13OfflineFrame(frame, tick, crc) {
      window.mode13Frames.push([frame, tick, (crc >>> 0).toString(16).padStart(8, "0")]);
      window.mode13FrameTimes.push(performance.now());
    },
  };

  async function fetchBytes(url) {
    const response = await fetch(url);
    if (!response.ok) throw new Error("cannot load " + url);
    return new Uint8Array(await response.arrayBuffer());
  }

  // The data set goes into /data before the show starts.
  function loadData() {
    Module.addRunDependency("data");
    Module.ENV.MODE13_DATA = "/data";
    if (offline) {
      Module.ENV.MODE13_BACKEND = "offline";
      for (const name of ["ticks_per_frame", "esc_at_tick", "keys"])
        if (query.has(name)) Module.ENV["MODE13_" + name.toUpperCase()] = query.get(name);
    }
    (async () => {
      const names = (await (await fetch("data/files.txt")).text()).split("\n").filter((n) => n);
      Module.FS.mkdir("/data");
      for (const name of names) Module.FS.writeFile("/data/" + name, await fetchBytes("data/" + name));
      Module.removeRunDependency("data");
    })().catch((e) => { console.error(e); startBox.textContent = "cannot load the show's data"; });
  }

  async function prepareMusic() {
    music.context = new AudioContext();
    const bytes = await fetchBytes("music.ogg").catch(() => fetchBytes("music.wav"));
    music.buffer = await music.context.decodeAudioData(bytes.buffer);
  }

  Module.onRuntimeInitialized = () => {
    if (offline) {
      startBox.remove();
      Module.callMain(Module.arguments);
      return;
    }
    startBox.textContent = "click to start";
    startBox.addEventListener("click", async () => {
      startBox.textContent = "…";
      await prepareMusic().catch((e) => console.error(e));
      startBox.remove();
      Module.callMain(Module.arguments);
    }, { once: true });
  };
})();
