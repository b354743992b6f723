// node --experimental-websocket tests/web/normal_mode.mjs SITE_DIR RECORD REFERENCE_DIR [SHOTS_PREFIX]
// The page in normal mode in a headless Chromium: it waits for the click, then the show's
// ticks follow the music heard: the tick counted once 10 s of music have been heard is
// 701 +- 2 (70.086 ticks a second). At 10 s and at 17 s of music the canvas must show the
// effect the native offline RECORD runs at that tick: of the native frames in
// REFERENCE_DIR (MODE13_FRAMES_DIR pictures), the one closest to the canvas belongs to
// that effect and lies within half a second of the tick. Then P stops the clock and the
// music heard, -> steps one tick, and P again goes on. Fails on any console error in the
// page. With SHOTS_PREFIX, screenshots of the page are kept for looking at.
import { readdirSync, readFileSync, writeFileSync } from "node:fs";

import { openPage, serve, sleep, endPageTest } from "./cdp.mjs";

const [siteDir, recordFile, referenceDir, shotsPrefix] = process.argv.slice(2);
const record = readFileSync(recordFile, "utf8").split("\n");
const frameTicks = new Map();
const effectStarts = [];  // [effect, tick], in order
for (const line of record) {
  let m = line.match(/^frame (\d+) tick (\d+) /);
  if (m) frameTicks.set(Number(m[1]), Number(m[2]));
  m = line.match(/^effect (\d+) position \d+ frame_counter (\d+)$/);
  if (m) effectStarts.push([Number(m[1]), Number(m[2])]);
}
const effectAt = (tick) => effectStarts.filter(([, start]) => start <= tick).at(-1)?.[0] ?? 0;
const references = readdirSync(referenceDir).filter((n) => /^frame\d+\.png$/.test(n)).sort()
  .map((name) => ({ name, tick: frameTicks.get(Number(name.match(/\d+/)[0])) }));

const server = await serve(siteDir, { "/reference/": referenceDir });
const page = await openPage(`http://127.0.0.1:${server.address().port}/index.html`);
const keepShot = async (what) => {
  if (!shotsPrefix) return;
  const shot = await page.command("Page.captureScreenshot", { format: "png" });
  writeFileSync(`${shotsPrefix}-${what}.png`, Buffer.from(shot.data, "base64"));
};

// In the page: the canvas brought to 320x200 as the tick it was taken at goes with it,
// once `seconds` of music have been heard.
const takeCanvasAt = (seconds) => page.evaluate(`new Promise((resolve) => {
  const look = () => {
    const heard = Module.mode13MusicHeard();
    if (heard < ${seconds}) { setTimeout(look, 1); return; }
    const small = document.createElement("canvas");
    small.width = 320; small.height = 200;
    const g = small.getContext("2d");
    g.drawImage(document.getElementById("screen"), 0, 0, 320, 200);
    (window.mode13Shots ||= []).push(g.getImageData(0, 0, 320, 200).data);
    resolve({ heard, tick: window.mode13Tick });
  };
  look();
})`);

// In the page: for every reference picture, its mean difference per colour channel from
// each canvas taken.
const differences = () => page.evaluate(`(async () => {
  const small = document.createElement("canvas");
  small.width = 320; small.height = 200;
  const g = small.getContext("2d", { willReadFrequently: true });
  const out = [];
  for (const name of ${JSON.stringify(references.map((r) => r.name))}) {
    const picture = new Image();
    picture.src = "reference/" + name;
    await picture.decode();
    g.drawImage(picture, 0, 0);
    const ref = g.getImageData(0, 0, 320, 200).data;
    out.push(window.mode13Shots.map((shot) => {
      let sum = 0;
      for (let i = 0; i < ref.length; i += 4)
        sum += Math.abs(ref[i] - shot[i]) + Math.abs(ref[i + 1] - shot[i + 1]) + Math.abs(ref[i + 2] - shot[i + 2]);
      return sum / (ref.length / 4 * 3);
    }));
  }
  return out;
})()`);

let failed = true;
try {
  let prompt = null;
  for (let i = 0; i < 100 && prompt !== "click to start" && !page.errors.length; ++i) {
    await sleep(100);
    prompt = await page.evaluate("document.getElementById('start')?.textContent");
  }
  if (prompt !== "click to start") throw new Error(`the page shows "${prompt}", not the click to start`);
  await keepShot("click-to-start");
  await page.evaluate("document.getElementById('start').click()");
  const taken = [await takeCanvasAt(10)];
  await keepShot("10s");
  taken.push(await takeCanvasAt(17));
  await keepShot("17s");
  console.log(`after ${taken[0].heard.toFixed(3)} s of music: tick ${taken[0].tick}`);
  failed = Math.abs(taken[0].tick - 701) > 2;

  // P stops the clock and the music heard, -> steps one tick, P again goes on.
  const state = () => page.evaluate("({ tick: window.mode13Tick, heard: Module.mode13MusicHeard(), title: document.title })");
  await page.press("KeyP", "p");
  await sleep(100);
  const paused = await state();
  await sleep(500);
  const stillPaused = await state();
  await page.press("ArrowRight", "ArrowRight");
  await sleep(100);
  const stepped = await state();
  await page.press("KeyP", "p");
  await sleep(300);
  const goingOn = await state();
  console.log(`paused at tick ${paused.tick} (${paused.title}), ${stillPaused.tick} after 0.5 s, ` +
    `${stepped.tick} after a step, ${goingOn.tick} 0.3 s after going on`);
  if (stillPaused.tick !== paused.tick || stillPaused.heard !== paused.heard || !paused.title.endsWith("(paused)") ||
      stepped.tick !== paused.tick + 1 || goingOn.tick < stepped.tick + 10 || goingOn.heard <= stepped.heard)
    failed = true;

  const table = await differences();
  taken.forEach((shot, s) => {
    let best = 0;
    table.forEach((row, r) => { if (row[s] < table[best][s]) best = r; });
    const closest = references[best];
    const wanted = effectAt(shot.tick), shown = effectAt(closest.tick);
    console.log(`canvas at tick ${shot.tick} (effect ${wanted}): closest native frame at tick ${closest.tick} ` +
      `(effect ${shown}), ${table[best][s].toFixed(1)} apart per channel`);
    if (shown !== wanted || Math.abs(closest.tick - shot.tick) > 35) failed = true;
  });
} catch (e) {
  console.log(e.message);
} finally {
  await endPageTest(page, server, failed);
}
