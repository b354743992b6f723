// What the browser tests share: a static server for the site, a headless Chromium and a
// small client of the DevTools protocol (Node's own WebSocket, no package).
import { spawn } from "node:child_process";
import { mkdtempSync, readFileSync, rmSync } from "node:fs";
import { createServer } from "node:http";
import { tmpdir } from "node:os";
import { extname, join, normalize } from "node:path";

const types = { ".html": "text/html", ".js": "text/javascript", ".wasm": "application/wasm", ".png": "image/png" };

// The site at /, and each of `mounts` ({ "/name/": dir }) at its own path: a plain static
// server (no favicon of its own; HEAD answered as GET without the body).
export function serve(siteDir, mounts = {}) {
  const server = createServer((req, res) => {
    const path = normalize(decodeURIComponent(new URL(req.url, "http://x").pathname)).replace(/^(\.\.[/\\])+/, "");
    const mount = Object.keys(mounts).find((m) => path.startsWith(m));
    try {
      const body = readFileSync(mount ? join(mounts[mount], path.slice(mount.length)) : join(siteDir, path));
      res.writeHead(200, { "Content-Type": types[extname(path)] || "application/octet-stream" });
      res.end(body);
    } catch {
      res.writeHead(404);
      res.end();
    }
  });
  return new Promise((resolve) => server.listen(0, "127.0.0.1", () => resolve(server)));
}

export function launchChromium() {
  const profile = mkdtempSync(join(tmpdir(), "mode13-chromium-"));
  const child = spawn("chromium", ["--headless=new", "--no-sandbox", "--disable-gpu", "--no-first-run",
    "--autoplay-policy=no-user-gesture-required", "--remote-debugging-port=0", `--user-data-dir=${profile}`,
    "about:blank"], { stdio: ["ignore", "ignore", "pipe"], detached: true });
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

export function connect(url) {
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

export const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// A headless Chromium whose `open(url)` makes a page at `url` in a browser context of its
// own (no cache or storage shared with the others); each page's `errors` collects its
// console errors and exceptions.
export async function openBrowser() {
  const browser = await launchChromium();
  const { send, listeners } = await connect(browser.url);
  // `setup(command)`, when given, runs before the page loads (its size, a script of the test's).
  const open = async (url, setup) => {
    const { browserContextId } = await send("Target.createBrowserContext");
    const { targetId } = await send("Target.createTarget", { url: "about:blank", browserContextId });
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
    await send("Page.enable", {}, sessionId);
    if (setup) await setup((method, params = {}) => send(method, params, sessionId));
    await send("Page.navigate", { url }, sessionId);
    const evaluate = async (expression) =>
      (await send("Runtime.evaluate", { expression, returnByValue: true, awaitPromise: true }, sessionId)).result.value;
    const command = (method, params = {}) => send(method, params, sessionId);
    // A key pressed and released, by its DOM code and key ("KeyP", "p").
    const press = async (code, key) => {
      for (const type of ["keyDown", "keyUp"]) await command("Input.dispatchKeyEvent", { type, code, key });
    };
    // Bounded: a page that does not answer is left to the browser's own close.
    const close = () => Promise.race([
      send("Target.closeTarget", { targetId }).then(() => send("Target.disposeBrowserContext", { browserContextId })).catch(() => {}),
      sleep(5000)]);
    return { evaluate, command, press, errors, close };
  };
  const close = async () => {
    // Bounded: a browser that no longer answers or will not end is killed, not waited for.
    await Promise.race([send("Browser.close").catch(() => {}), sleep(5000)]);
    const ended = new Promise((resolve) => browser.child.exitCode !== null ? resolve() : browser.child.on("exit", resolve));
    try { process.kill(-browser.child.pid); } catch {}  // the browser's own process group, helpers too
    if (await Promise.race([ended.then(() => true), sleep(5000).then(() => false)]) === false) {
      try { process.kill(-browser.child.pid, "SIGKILL"); } catch {}
      console.log("the browser did not end on its own: killed");
    }
    for (let attempt = 0; ; ++attempt) {
      try { rmSync(browser.profile, { recursive: true, force: true }); break; } catch (e) {
        if (attempt === 20) { console.log("could not remove " + browser.profile); break; }
        await sleep(100);
      }
    }
  };
  return { open, close };
}

// A page at `url` in a fresh browser, which its `close` ends (`setup` as for open).
export async function openPage(url, setup) {
  const browser = await openBrowser();
  const page = await browser.open(url, setup);
  return { ...page, close: browser.close };
}

// The end of a page test: the page's own errors printed (any fails the test), the page and
// the server closed, and the process ends with the test's status.
export async function endPageTest(page, server, failed) {
  for (const e of page.errors) console.log("page error: " + e);
  await page.close();
  server.close();
  process.exit(failed || page.errors.length > 0 ? 1 : 0);
}
