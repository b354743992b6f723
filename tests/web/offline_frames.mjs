// node --experimental-websocket tests/web/offline_frames.mjs SITE_DIR RECORD_FILE LAST_TICK [KEYS]
// Serves the site, opens it with ?offline in a headless Chromium driven through the
// DevTools protocol, and compares the checksum of every frame up to LAST_TICK with the
// frame lines of the native offline record. Fails on any console error in the page.
import { readFileSync } from "node:fs";

import { openPage, serve, sleep } from "./cdp.mjs";

const [siteDir, recordFile, lastTickText, keys] = process.argv.slice(2);
const lastTick = Number(lastTickText || 2000);

const expected = readFileSync(recordFile, "utf8").split("\n")
  .map((line) => line.match(/^frame (\d+) tick (\d+) crc ([0-9a-f]{8})$/))
  .filter((m) => m && Number(m[2]) <= lastTick)
  .map((m) => `${m[1]} ${m[2]} ${m[3]}`);

const server = await serve(siteDir);
const port = server.address().port;
const page = await openPage(`http://127.0.0.1:${port}/index.html?offline&esc_at_tick=${lastTick + 70}` +
  (keys ? `&keys=${encodeURIComponent(keys)}` : ""));
let failed = false;
try {
  const started = Date.now();
  for (;;) {
    const state = await page.evaluate("({ done: window.mode13Done, last: (window.mode13Frames || []).at(-1) })");
    if (!state || state.done || (state.last && state.last[1] > lastTick) || page.errors.length) break;
    if (Date.now() - started > 300000) { page.errors.push("the page did not reach tick " + lastTick); break; }
    await sleep(200);
  }
  const seen = await page.evaluate(`window.mode13Frames.filter((f) => f[1] <= ${lastTick}).map((f) => f.join(" "))`);
  for (const e of page.errors) console.log("page error: " + e);
  failed = page.errors.length > 0;
  const count = Math.max(seen.length, expected.length);
  let mismatches = 0;
  for (let i = 0; i < count; ++i) {
    if (seen[i] === expected[i]) continue;
    if (mismatches++ < 5) console.log(`frame line ${i}: page "${seen[i]}", native "${expected[i]}"`);
  }
  if (mismatches || !expected.length) failed = true;
  console.log(`${seen.length} frames in the page, ${expected.length} in the native record up to tick ${lastTick}: ` +
    (mismatches ? `${mismatches} differ` : "all equal"));
} finally {
  await page.close();
  server.close();
}
process.exit(failed ? 1 : 0);
