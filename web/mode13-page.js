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
  const largestPictureWidth = 1600;
  const startBox = document.getElementById("start");
  let silentOffset = -performance.now() / 1000;  // the clock without music: the page's, from 0
  const keys = [];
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
  const fullButton = document.getElementById("full");
  fullButton.addEventListener("click", () => {
    document.documentElement.requestFullscreen && document.documentElement.requestFullscreen();
  });
  // Over the picture, the button fades out while the mouse rests.
  let idleTimer = 0;
  function mouseMoved() {
    fullButton.classList.remove("idle");
    clearTimeout(idleTimer);
    idleTimer = setTimeout(() => fullButton.classList.add("idle"), 3000);
  }
  addEventListener("mousemove", mouseMoved);

  // Keys by the names the viewer's key script uses; the show takes Escape and any other.
  const keyNames = { Escape: "Escape", Space: "Space", KeyP: "P", ArrowRight: "Right", PageDown: "PageDown",
    PageUp: "PageUp", Home: "Home", Tab: "Tab", KeyM: "M", Equal: "+", NumpadAdd: "+", Minus: "-",
    NumpadSubtract: "-" };
  addEventListener("keydown", (e) => {
    if (e.ctrlKey || e.altKey || e.metaKey) return;  // the browser's own
    const digit = e.code.match(/^Digit(\d)$/);
    const name = digit ? (e.shiftKey ? "Shift+" : "") + digit[1] : keyNames[e.code];
    if (name) e.preventDefault();
    if (e.repeat && name !== "Right") return;  // held, only the step goes on
    keys.push(name || "Other");
  });

  // The music: its recording from `startOffset` seconds on, started when the show's clock
  // was `startClock`; the part now playing began at context time `partContext`, clock
  // `partClock` (a pause ends one part, the next starts where it stopped).
  const music = { context: null, buffer: null, gain: null, volume: 1, playing: false, source: null,
    startOffset: 0, startClock: 0, partContext: 0, partClock: 0 };
  const pause = { paused: false, at: 0 };
  let lastClock = 0;

  // Every change of level ramps over a few milliseconds instead of cutting the waveform
  // (a click): each part fades in where it starts and out where it stops, the fade-out
  // playing on past the stop (the next part starts again at the stop), and the volume
  // glides.
  const fadeSeconds = 0.005;
  function rampTo(param, value, at) {
    param.cancelScheduledValues(at);
    param.setValueAtTime(param.value, at);
    param.linearRampToValueAtTime(value, at + fadeSeconds);
  }
  // A part of the recording from `offset` at context time `at`, `seconds` long (else to
  // the end), through its own fade.
  function startPart(at, offset, seconds) {
    const source = music.context.createBufferSource();
    source.buffer = music.buffer;
    source.fade = music.context.createGain();
    source.fade.gain.setValueAtTime(0, at);
    source.fade.gain.linearRampToValueAtTime(1, at + fadeSeconds);
    source.connect(source.fade).connect(music.gain);
    if (seconds === undefined) {
      source.start(at, offset);
    } else {
      source.start(at, offset, seconds + fadeSeconds);
      source.fade.gain.setValueAtTime(1, at + seconds);
      source.fade.gain.linearRampToValueAtTime(0, at + seconds + fadeSeconds);
    }
    return source;
  }
  function playFrom(clockNow) {
    if (!music.buffer) return;  // still decoding: it starts when the recording is there
    music.partContext = music.context.currentTime;
    music.partClock = clockNow;
    const ahead = music.startClock - clockNow;  // > 0: the music starts that much later
    music.source = startPart(music.partContext + Math.max(0, ahead), music.startOffset + Math.max(0, -ahead));
  }
  function stopPart() {
    if (music.source) {
      const now = music.context.currentTime;
      rampTo(music.source.fade.gain, 0, now);
      music.source.stop(now + fadeSeconds);
    }
    music.source = null;
  }
  // The show's clock in seconds: the music heard (the output's latency taken off) while it
  // plays, the page's own clock otherwise; it stands still while paused.
  function rawClock() {
    if (pause.paused) return pause.at;
    if (!music.source) return performance.now() / 1000 + silentOffset;
    const latency = music.context.outputLatency || music.context.baseLatency || 0;
    return music.partClock + music.context.currentTime - music.partContext - latency;
  }
  // ... as the ticks count it: never going back.
  function clock() {
    return lastClock = Math.max(lastClock, rawClock());
  }

  const Module = window.Module = {
    arguments: ["a", "b"],
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
    canvas: canvas,
    preRun: [loadData],
    onExit: () => { window.mode13Done = true; },
    // The runtime cannot go on (no WebAssembly SIMD in this browser, out of memory, ...).
    onAbort: () => {
      startBox.textContent = "the show stopped: see the browser's console";
      if (!startBox.isConnected) document.body.append(startBox);
    },
    mode13Clock: () => clock(),
    // The width in device pixels of the 4:3 place that fits the tab, up to a largest one
    // beyond which the browser scales the rest of the way, smoothly (a picture that large
    // would cost the show too much of each frame).
    mode13PictureWidth() {
      return Math.min(largestPictureWidth, Math.floor(Math.min(innerWidth, innerHeight * 4 / 3) * devicePixelRatio));
    },
    mode13DrawPicture(rgbaPtr, width, height) {
      canvasSize(width, height);
      canvas.style.imageRendering = width === largestPictureWidth ? "auto" : "";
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
      canvas.style.imageRendering = "";
      context2d.putImageData(textImage, 0, 0);
    },
    mode13NextKey() { return keys.shift() || ""; },
    mode13StartMusic(offsetSeconds, clockAtStart) {
      if (!music.context) return;
      Module.mode13StopMusic();
      music.playing = true;
      music.startOffset = offsetSeconds;
      music.startClock = clockAtStart;
      if (!pause.paused) playFrom(clockAtStart);
    },
    // Seconds of the music heard, -1 before it plays.
    mode13MusicHeard() {
      return music.playing ? Math.max(0, rawClock() - music.startClock) : -1;
    },
    mode13StopMusic() {
      const now = clock();
      stopPart();
      music.playing = false;
      silentOffset = now - performance.now() / 1000;
    },
    mode13SetPaused(paused) {
      if (paused === pause.paused) return;
      if (paused) {
        pause.at = clock();
        stopPart();
      } else {
        silentOffset = pause.at - performance.now() / 1000;
        if (music.playing) playFrom(pause.at);
      }
      pause.paused = paused;
    },
    // Paused: the clock one tick on, and the music of that tick heard.
    mode13Step(tickSeconds) {
      if (!pause.paused) return;
      const from = pause.at;
      pause.at = lastClock = (Math.floor(from / tickSeconds) + 1) * tickSeconds + 1e-9;
      if (!music.playing || !music.buffer) return;
      startPart(music.context.currentTime, music.startOffset + from - music.startClock, pause.at - from);
    },
    mode13SetVolume(percent) {
      if (!music.gain || percent / 100 === music.volume) return;
      music.volume = percent / 100;
      rampTo(music.gain.gain, music.volume, music.context.currentTime);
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
      let loaded = 0;
      const files = await Promise.all(names.map((name) => fetchBytes("data/" + name).then((bytes) => {
        startBox.textContent = `loading… ${++loaded}/${names.length}`;
        return bytes;
      })));
      names.forEach((name, i) => Module.FS.writeFile("/data/" + name, files[i]));
      Module.removeRunDependency("data");
    })().catch((e) => { console.error(e); startBox.textContent = "cannot load the show's data"; });
  }

  // The recording is fetched and decoded while the page waits for its click (a context
  // that makes no sound may decode before it); the sound starts at the click.
  const decodedMusic = offline ? null : fetchBytes("music.ogg").catch(() => fetchBytes("music.wav"))
    .then((bytes) => new OfflineAudioContext(2, 1, 44100).decodeAudioData(bytes.buffer));
  decodedMusic?.catch(() => {});  // reported at the click, when it is wanted
  // The show starts at once; the music joins it, at the clock's place, once decoded.
  function prepareMusic() {
    music.context = new AudioContext();
    music.gain = music.context.createGain();
    music.gain.connect(music.context.destination);
    decodedMusic.then((buffer) => {
      music.buffer = buffer;
      window.mode13MusicReadyAt = performance.now();
      if (music.playing && !pause.paused && !music.source) playFrom(clock());
    }).catch((e) => console.error(e));
  }

  Module.onRuntimeInitialized = () => {
    if (offline) {
      startBox.remove();
      Module.callMain(Module.arguments);
      return;
    }
    startBox.textContent = "click to start";
    startBox.addEventListener("click", () => {
      window.mode13ClickedAt = performance.now();
      prepareMusic();
      startBox.remove();
      mouseMoved();
      Module.callMain(Module.arguments);
    }, { once: true });
  };
})();
