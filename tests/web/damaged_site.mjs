// node --experimental-websocket tests/web/damaged_site.mjs SITE_DIR
// The page on a site with one fault each (a copy of SITE_DIR, damaged), or an address
// with one: within a bounded wait the page must name the fault in one line where
// "loading…" was, and not start the show. The whole site must reach its click to start
// with no console error, served by a plain static server (no favicon there).
import { cpSync, mkdtempSync, readFileSync, rmSync, truncateSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";

import { openBrowser, serve, sleep } from "./cdp.mjs";

const [siteDir] = process.argv.slice(2);
const rebuild = "rebuild the site with scripts/web";

// The site's list of files (files.txt), with `path` at its new size or gone from it.
function relist(site, path, size) {
  const list = readFileSync(join(site, "files.txt"), "utf8").split("\n").filter((l) => l && !l.startsWith(path + " "));
  if (size !== undefined) list.push(`${path} ${size}`);
  writeFileSync(join(site, "files.txt"), list.join("\n") + "\n");
}
// The file cut at the end of the line that ends nearest its middle.
function cutAtLineEnd(site, path) {
  const text = readFileSync(join(site, path), "utf8");
  const cut = text.slice(0, text.indexOf("\n", text.length / 2) + 1);
  writeFileSync(join(site, path), cut);
  return Buffer.byteLength(cut);
}
const remove = (site, path) => rmSync(join(site, path), { force: true });

const literal = (text) => new RegExp("^" + text.replace(/[.*+?^${}()|[\]\\]/g, "\\$&") + "$");
const cases = [
  { what: "the whole site", expect: /^click to start$/ },
  { what: "no music", damage: (s) => { remove(s, "music.ogg"); remove(s, "music.wav"); },
    expect: literal(`the site lacks music.ogg: ${rebuild}`) },
  { what: "music that is not sound", damage: (s) => { writeFileSync(join(s, "music.ogg"), Buffer.alloc(readFileSync(join(s, "music.ogg")).length, 7)); },
    expect: new RegExp(`^music\\.ogg cannot be decoded \\(.+\\): ${rebuild}$`) },
  { what: "a timeline cut at a line's end", query: "?offline",
    damage: (s) => relist(s, "data/mode13.timeline", cutAtLineEnd(s, "data/mode13.timeline")),
    expect: literal(`data/mode13.timeline is cut short or damaged: ${rebuild}`) },
  { what: "no mode13.js", damage: (s) => remove(s, "mode13.js"), expect: literal(`mode13.js did not load: ${rebuild}`) },
  { what: "no mode13.wasm", damage: (s) => remove(s, "mode13.wasm"), expect: literal(`the site lacks mode13.wasm: ${rebuild}`) },
  { what: "no list of files", damage: (s) => remove(s, "files.txt"), expect: literal(`the site lacks files.txt: ${rebuild}`) },
  { what: "a picture missing", damage: (s) => remove(s, "data/greets.pcx"),
    expect: literal(`the site's data/ folder lacks greets.pcx: ${rebuild}`) },
  { what: "a picture missing, from the list too (the show's own check)", query: "?offline",
    damage: (s) => { remove(s, "data/greets.pcx"); relist(s, "data/greets.pcx"); },
    expect: literal(`the site's data/ folder lacks greets.pcx: ${rebuild}`), canvasHidden: true },
  { what: "a picture cut short", damage: (s) => truncateSync(join(s, "data/greets.pcx"), 100),
    expect: new RegExp(`^data/greets\\.pcx is damaged \\(100 bytes of \\d+\\): ${rebuild}$`) },
  { what: "keys that are not a key script", query: "?offline&keys=garbage",
    expect: literal(`the address's keys=garbage is refused: "garbage" is not TICK:KEY, expected TICK:KEY,... with the viewer's key names`) },
  { what: "a setting out of its range", query: "?offline&ticks_per_frame=0",
    expect: literal("the address's ticks_per_frame=0 is refused: expected a whole number from 1 to 1000") },
  { what: "an offline setting without ?offline", query: "?esc_at_tick=10", expect: literal("the address's esc_at_tick= needs ?offline") },
  { what: "a misspelt ?offline", query: "?ofline",
    expect: literal("the address's ofline is not one the page reads (offline, ticks_per_frame, esc_at_tick, keys, filter)") },
  { what: "a filter the page does not have", query: "?filter=blur",
    expect: literal("the address's filter=blur is refused: expected smooth, sharp or crt") },
];

// What the page shows where "loading…" was, and whether the show started.
const look = `(() => {
  const box = document.getElementById("start");
  return { line: box && !box.hidden ? box.innerText : "", started: window.mode13Tick !== undefined || (window.mode13Frames || []).length > 0,
           canvasHidden: document.getElementById("screen").style.visibility === "hidden",
           loaded: document.readyState === "complete" };
})()`;
const waitSeconds = 20;

const browser = await openBrowser();
let failures = 0;
try {
  for (const c of cases) {
    const site = mkdtempSync(join(tmpdir(), "mode13-site-"));
    cpSync(siteDir, site, { recursive: true });
    c.damage?.(site);
    const server = await serve(site);
    const page = await browser.open(`http://127.0.0.1:${server.address().port}/index.html${c.query || ""}`);
    const started = Date.now();
    let seen = null;
    let answered = true;
    try {
      while (Date.now() - started < waitSeconds * 1000) {
        const answer = await Promise.race([page.evaluate(look).catch(() => undefined), sleep(5000).then(() => "none")]);
        if (answer === "none") { answered = false; break; }
        seen = answer || seen;  // undefined while the page is being loaded
        if (seen?.loaded && c.expect.test(seen.line)) break;
        await sleep(50);
      }
      const faults = [];
      if (!answered) faults.push("the page did not answer within 5 s");
      else if (!c.expect.test(seen?.line)) faults.push(`after ${waitSeconds} s the page shows "${seen.line}", not ${c.expect}`);
      if (seen?.line.includes("\n")) faults.push("the line is more than one");
      if (seen?.started) faults.push("the show started");
      if (c.canvasHidden && !seen?.canvasHidden) faults.push("the show's own text screen is still shown");
      if (!c.damage && !c.query && page.errors.length) faults.push("console errors: " + page.errors.join(" | "));
      console.log(`${faults.length ? "FAIL" : "ok  "} ${c.what}: "${seen?.line}" after ${Date.now() - started} ms` +
        faults.map((f) => "\n     " + f).join(""));
      if (faults.length) ++failures;
    } finally {
      await page.close();
      server.close();
      rmSync(site, { recursive: true, force: true });
    }
  }
} finally {
  await browser.close();
}
process.exit(failures ? 1 : 0);
