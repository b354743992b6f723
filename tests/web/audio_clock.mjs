// node --experimental-websocket tests/web/audio_clock.mjs SITE_DIR [SCREENSHOT.png]
// The page in normal mode in a headless Chromium: it waits for the click, then the show's
// ticks follow the music heard: the tick counted once 10 s of music have been heard is
// 701 +- 2 (70.086 ticks a second). Fails on any console error in the page.
import { writeFileSync } from "node:fs";

import { openPage, serve, sleep } from "./cdp.mjs";

const [siteDir, screenshot] = process.argv.slice(2);
const server = await serve(siteDir);
const page = await openPage(`http://127.0.0.1:${server.address().port}/index.html`);
let failed = true;
try {
  let prompt = null;
  for (let i = 0; i < 100 && prompt !== "click to start" && !page.errors.length; ++i) {
    await sleep(100);
    prompt = await page.evaluate("document.getElementById('start')?.textContent");
  }
  if (prompt !== "click to start") throw new Error(`the page shows "${prompt}", not the click to start`);
  await page.evaluate("document.getElementById('start').click()");
  const at10 = await page.evaluate(`new Promise((resolve) => {
    const look = () => {
      const heard = Module.mode13MusicHeard();
      if (heard >= 10) resolve({ heard, tick: window.mode13Tick }); else setTimeout(look, 1);
    };
    look();
  })`);
  console.log(`after ${at10.heard.toFixed(3)} s of music: tick ${at10.tick}`);
  if (screenshot) {
    const shot = await page.command("Page.captureScreenshot", { format: "png" });
    writeFileSync(screenshot, Buffer.from(shot.data, "base64"));
  }
  failed = Math.abs(at10.tick - 701) > 2;
} catch (e) {
  console.log(e.message);
} finally {
  for (const e of page.errors) console.log("page error: " + e);
  failed = failed || page.errors.length > 0;
  await page.close();
  server.close();
}
process.exit(failed ? 1 : 0);
