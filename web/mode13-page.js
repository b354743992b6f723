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
  // A fault of the site or the address, in one line on the page (index.html); the show
  // does not start after one.
  const problem = (line) => window.mode13Problem(line);
  const rebuild = "rebuild the site with scripts/web";
  const timelineName = "mode13.timeline";  // in data/, written by mode13-web-song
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
    PageUp: "PageUp", Home: "Home", Tab: "Tab", KeyM: "M", KeyF: "F", Equal: "+", NumpadAdd: "+", Minus: "-",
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
    printErr: (text) => {
      console.warn(text);
      lastErrorLine = text;
    },
    canvas: canvas,
    preRun: [loadData],
    onExit: (status) => {
      window.mode13Done = true;
      if (status) showStopped(status);
    },
    // The runtime cannot go on (no WebAssembly SIMD in this browser, out of memory, a
    // missing mode13.wasm, ...): named after the site's check, which names a missing file.
    onAbort: () => {
      siteChecked.finally(() => problem("the show stopped: see the browser's console"));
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

  // The show's own last line on standard error, for a failure it stops on.
  let lastErrorLine = "";
  function showStopped(status) {
    // The show names its folder's way out of a missing file; the page has its own.
    const missing = lastErrorLine.match(/^mode13: no (\S+) in \/data\b/);
    if (missing) {
      canvas.style.visibility = "hidden";
      problem(`the site's data/ folder lacks ${missing[1]}: ${rebuild}`);
    } else {
      problem(`the show stopped: ${lastErrorLine || "status " + status}`);
    }
  }

  // The address: ?offline, and the settings the offline show reads (their values are
  // checked by the show's own readers once it is loaded).
  // ?filter= in either mode (smooth, sharp or crt; F cycles them).
  const offlineSettings = ["ticks_per_frame", "esc_at_tick", "keys"];
  const pageSettings = ["filter"];
  function addressProblem() {
    for (const [name, value] of query) {
      if (name !== "offline" && !offlineSettings.includes(name) && !pageSettings.includes(name))
        return `the address's ${name} is not one the page reads (offline, ${offlineSettings.concat(pageSettings).join(", ")})`;
      if (query.getAll(name).length > 1) return `the address gives ${name} more than once`;
      if (name === "offline" && value) return `the address's offline=${value}: offline takes no value`;
      if (offlineSettings.includes(name) && !offline) return `the address's ${name}= needs ?offline`;
    }
    return "";
  }
  function settingProblem() {
    for (const name of offlineSettings.concat(pageSettings)) {
      if (!query.has(name)) continue;
      const value = query.get(name);
      const refusal = Module.ccall("mode13_setting_refusal", "string", ["string", "string"], [name.replace(/_/g, "-"), value]);
      if (refusal) return `the address's ${name}=${value} is refused: ${refusal}`;
    }
    return "";
  }

  class SiteProblem extends Error {}
  async function fetchOk(url, method) {
    let response;
    try {
      response = await fetch(url, { method });
    } catch (e) {
      throw new SiteProblem(`cannot load ${url}: ${e.message}`);
    }
    if (response.status === 404) throw new SiteProblem(url.startsWith("data/")
      ? `the site's data/ folder lacks ${url.slice(5)}: ${rebuild}` : `the site lacks ${url}: ${rebuild}`);
    if (!response.ok) throw new SiteProblem(`cannot load ${url}: ${response.status} ${response.statusText}`);
    return response;
  }
  // The whole file, as long as the site's list says.
  async function fetchBytes(url, size) {
    const bytes = new Uint8Array(await (await fetchOk(url)).arrayBuffer());
    if (bytes.length !== size) throw new SiteProblem(`${url} is damaged (${bytes.length} bytes of ${size}): ${rebuild}`);
    return bytes;
  }

  // The site's list (scripts/web: every file the page reads, "PATH BYTES" a line), the
  // files the show needs fetched (the data set) or asked for (the rest), before the show
  // may start; the first fault found is named.
  async function checkSite() {
    const line = addressProblem();
    if (line) throw new SiteProblem(line);
    const list = await (await fetchOk("files.txt")).text();
    const files = new Map();
    for (const entry of list.split("\n").filter((l) => l)) {
      const m = entry.match(/^(\S+) (\d+)$/);
      if (!m) throw new SiteProblem(`files.txt is damaged ("${entry.slice(0, 40)}"): ${rebuild}`);
      files.set(m[1], Number(m[2]));
    }
    const needed = ["mode13.wasm", "data/" + timelineName];
    const musicName = ["music.ogg", "music.wav"].find((n) => files.has(n));
    if (!offline) {
      if (!musicName) throw new SiteProblem(`the site has no music (music.ogg or music.wav): ${rebuild}`);
      needed.push(musicName);
    }
    for (const name of needed)
      if (!files.has(name)) throw new SiteProblem(`files.txt does not list ${name}: ${rebuild}`);
    const dataNames = [...files.keys()].filter((n) => n.startsWith("data/"));
    let loaded = 0;
    const [data] = await Promise.all([
      Promise.all(dataNames.map((name) => fetchBytes(name, files.get(name)).then((bytes) => {
        if (!window.mode13Stopped) startBox.textContent = `loading… ${++loaded}/${dataNames.length}`;
        return [name.slice(5), bytes];
      }))),
      ...needed.filter((n) => !n.startsWith("data/")).map((name) => fetchOk(name, "HEAD")),
    ]);
    return { data, music: musicName && { name: musicName, size: files.get(musicName) } };
  }
  const siteChecked = checkSite();
  siteChecked.catch((e) => problem(e instanceof SiteProblem ? e.message : `cannot load the site: ${e.message}`));

  // The data set goes into /data before the show starts.
  function loadData() {
    Module.ENV.MODE13_DATA = "/data";
    if (offline) Module.ENV.MODE13_BACKEND = "offline";
    for (const name of offline ? pageSettings.concat(offlineSettings) : pageSettings)
      if (query.has(name)) Module.ENV["MODE13_" + name.toUpperCase()] = query.get(name);
    Module.addRunDependency("data");
    siteChecked.then(({ data }) => {
      Module.FS.mkdir("/data");
      for (const [name, bytes] of data) Module.FS.writeFile("/data/" + name, bytes);
      Module.removeRunDependency("data");
    }, () => {});  // named on the page; the show does not start
  }

  // The recording is fetched and decoded while the page waits for its click (a context
  // that makes no sound may decode before it); the sound starts at the click.
  const decodedMusic = offline ? null : siteChecked.then(({ music }) => fetchBytes(music.name, music.size)
    .then((bytes) => new OfflineAudioContext(2, 1, 44100).decodeAudioData(bytes.buffer)
      .catch((e) => { throw new SiteProblem(`${music.name} cannot be decoded (${e.message}): ${rebuild}`); })));
  decodedMusic?.catch((e) => { if (e instanceof SiteProblem) problem(e.message); });
  // The show starts at once; the music joins it, at the clock's place, once decoded.
  function prepareMusic() {
    music.context = new AudioContext();
    music.gain = music.context.createGain();
    music.gain.connect(music.context.destination);
    decodedMusic.then((buffer) => {
      music.buffer = buffer;
      window.mode13MusicReadyAt = performance.now();
      if (music.playing && !pause.paused && !music.source) playFrom(clock());
    }).catch(() => {});  // named on the page
  }

  Module.onRuntimeInitialized = () => {
    if (window.mode13Stopped) return;
    if (!Module.ccall("mode13_timeline_is_whole", "number", ["string"], ["/data/" + timelineName]))
      return problem(`data/${timelineName} is cut short or damaged: ${rebuild}`);
    const refused = settingProblem();
    if (refused) return problem(refused);
    if (offline) {
      startBox.hidden = true;
      Module.callMain(Module.arguments);
      return;
    }
    startBox.textContent = "click to start";
    startBox.addEventListener("click", function start() {
      if (window.mode13Stopped) return;  // a fault named since
      startBox.removeEventListener("click", start);
      window.mode13ClickedAt = performance.now();
      prepareMusic();
      startBox.hidden = true;
      mouseMoved();
      Module.callMain(Module.arguments);
    });
  };
})();
