// node --experimental-websocket tests/web/offline_frames.mjs SITE_DIR RECORD_FILE LAST_TICK [KEYS]
// Serves the site, opens it with ?offline in a headless Chromium driven through the
// DevTools protocol, and compares the checksum of every frame up to LAST_TICK with the
// frame lines of the native offline record. Fails on any console error in the page.
import { spawn } from "node:child_process";
import { mkdtempSync, readFileSync, rmSync } from "node:fs";
import { createServer } from "node:http";
import { tmpdir } from "node:os";
import { extname, join, normalize } from "node:path";

const [siteDir, recordFile, lastTickText, keys] = process.argv.slice(2);
const lastTick = Number(lastTickText || 2000);
const types = { ".html": "text/html", ".js": "text/javascript", ".wasm": "application/wasm" };

function serve() {
  const server = createServer((req, res) => {
    const path = normalize(decodeURIComponent(new URL(req.url, "http://x").pathname)).replace(/^(\.\.[/\\])+/, "");
    if (path === "/favicon.ico") { res.writeHead(204); res.end(); return; }
    try {
      const body = readFileSync(join(siteDir, path));
      res.writeHead(200, { "Content-Type": types[extname(path)] || "application/octet-stream" });
      res.end(body);
    } catch {
      res.writeHead(404);
      res.end();
    }
  });
  return new Promise((resolve) => server.listen(0, "127.0.0.1", () => resolve(server)));
}

function launchChromium() {
  const profile = mkdtempSync(join(tmpdir(), "mode13-chromium-"));
  const child = spawn("chromium", ["--headless=new", "--no-sandbox", "--disable-gpu", "--no-first-run",
    "--autoplay-policy=no-user-gesture-required", "--remote-debugging-port=0", `--user-data-dir=${profile}`,
    "about:blank"], { stdio: ["ignore", "ignore", "pipe"] });
  return new Promise((resolve, reject) => {
    let text = "";
    child.stderr.on("data", (chunk) => {
      text += chunk;
      const found = text.match(/DevTools listening on (ws:\/\/\S+)/);
      if (found) resolve({ child, url: found[1], profile });
    });
    child.on("exit", () => reject(new Error("chromium ended: " + text)));
  });
}

function connect(url) {
  const socket = new WebSocket(url);
  let nextId = 1;
  const waiting = new Map();
  const listeners = [];
  socket.onmessage = (event) => {
    const message = JSON.parse(event.data);
    if (message.id && waiting.has(message.id)) {
      const { resolve, reject } = waiting.get(message.id);
      waiting.delete(message.id);
      message.error ? reject(new Error(message.error.message)) : resolve(message.result);
    } else {
      for (const listen of listeners) listen(message);
    }
  };
  const send = (method, params = {}, sessionId) => new Promise((resolve, reject) => {
    const id = nextId++;
    waiting.set(id, { resolve, reject });
    socket.send(JSON.stringify({ id, method, params, sessionId }));
  });
  return new Promise((resolve) => { socket.onopen = () => resolve({ socket, send, listeners }); });
}

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

const expected = readFileSync(recordFile, "utf8").split("\n")
  .map((line) => line.match(/^frame (\d+) tick (\d+) crc ([0-9a-f]{8})$/))
  .filter((m) => m && Number(m[2]) <= lastTick)
  .map((m) => `${m[1]} ${m[2]} ${m[3]}`);

const server = await serve();
const browser = await launchChromium();
let failed = false;
try {
  const { send, listeners } = await connect(browser.url);
  const { targetId } = await send("Target.createTarget", { url: "about:blank" });
  const { sessionId } = await send("Target.attachToTarget", { targetId, flatten: true });
  const errors = [];
  listeners.push((m) => {
    if (m.sessionId !== sessionId) return;
    if (m.method === "Runtime.exceptionThrown") errors.push(m.params.exceptionDetails.exception?.description || m.params.exceptionDetails.text);
    if (m.method === "Runtime.consoleAPICalled" && m.params.type === "error") errors.push(m.params.args.map((a) => a.value).join(" "));
    if (m.method === "Log.entryAdded" && m.params.entry.level === "error") errors.push(m.params.entry.text);
  });
  await send("Runtime.enable", {}, sessionId);
  await send("Log.enable", {}, sessionId);
  const port = server.address().port;
  await send("Page.navigate", { url: `http://127.0.0.1:${port}/index.html?offline&esc_at_tick=${lastTick + 70}` +
    (keys ? `&keys=${encodeURIComponent(keys)}` : "") }, sessionId);
  const evaluate = async (expression) =>
    (await send("Runtime.evaluate", { expression, returnByValue: true }, sessionId)).result.value;
  const started = Date.now();
  for (;;) {
    const state = await evaluate("({ done: window.mode13Done, last: (window.mode13Frames || []).at(-1) })");
    if (!state || state.done || (state.last && state.last[1] > lastTick) || errors.length) break;
    if (Date.now() - started > 300000) { errors.push("the page did not reach tick " + lastTick); break; }
    await sleep(200);
  }
  const seen = await evaluate(`window.mode13Frames.filter((f) => f[1] <= ${lastTick}).map((f) => f.join(" "))`);
  for (const e of errors) console.log("page error: " + e);
  failed = errors.length > 0;
  const count = Math.max(seen.length, expected.length);
  let mismatches = 0;
  for (let i = 0; i < count; ++i) {
    if (seen[i] === expected[i]) continue;
    if (mismatches++ < 5) console.log(`frame line ${i}: page "${seen[i]}", native "${expected[i]}"`);
  }
  if (mismatches || !expected.length) failed = true;
  console.log(`${seen.length} frames in the page, ${expected.length} in the native record up to tick ${lastTick}: ` +
    (mismatches ? `${mismatches} differ` : "all equal"));
  await send("Browser.close").catch(() => {});
} finally {
  browser.child.kill();
  server.close();
  await new Promise((resolve) => browser.child.exitCode !== null ? resolve() : browser.child.on("exit", resolve));
  rmSync(browser.profile, { recursive: true, force: true, maxRetries: 5, retryDelay: 100 });
}
process.exit(failed ? 1 : 0);
