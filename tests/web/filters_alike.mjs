// node --experimental-websocket tests/web/filters_alike.mjs SITE_DIR REFERENCE_DIR CRC
// Each filter draws a frame in the page as the capture draws it: the page, 960x720 in
// device pixels, opens with ?offline&filter=NAME and jumps to effect 7; the first picture
// it draws of the frame whose checksum is CRC (a frame of effect 7's still start) must
// equal REFERENCE_DIR/NAME.png, the capture's lossless frame at 960x720, within 1 a
// channel. Fails on any console error in the page.
import { openBrowser, serve, sleep } from "./cdp.mjs";

const [siteDir, referenceDir, crc] = process.argv.slice(2);
const server = await serve(siteDir, { "/reference/": referenceDir });
const browser = await openBrowser();
let failed = false;

// Before the page's own script: its drawing hook wrapped, to keep the canvas as it shows
// the frame asked for.
const grabFrame = `
  let module;
  Object.defineProperty(window, "Module", { configurable: true, get: () => module, set(value) {
    module = value;
    if (value.mode13GrabWrapped) return;
    value.mode13GrabWrapped = true;
    const draw = value.mode13DrawPicture;
    value.mode13DrawPicture = function (pointer, width, height) {
      draw.call(this, pointer, width, height);
      const last = window.mode13Frames.at(-1);
      if (window.mode13Grabbed || !last || last[2] !== ${JSON.stringify(crc)}) return;
      const canvas = document.getElementById("screen");
      window.mode13Grabbed = { width, height, data: canvas.getContext("2d").getImageData(0, 0, width, height).data };
    };
  } });`;

try {
  for (const filter of ["smooth", "sharp", "crt"]) {
    const page = await browser.open(`http://127.0.0.1:${server.address().port}/index.html?offline&filter=${filter}` +
      "&keys=1:7&esc_at_tick=200", async (command) => {
      await command("Emulation.setDeviceMetricsOverride", { width: 960, height: 720, deviceScaleFactor: 1, mobile: false });
      await command("Page.addScriptToEvaluateOnNewDocument", { source: grabFrame });
    });
    const started = Date.now();
    while (!(await page.evaluate("!!window.mode13Grabbed || window.mode13Done")) && !page.errors.length) {
      if (Date.now() - started > 120000) { page.errors.push("the page never drew frame " + crc); break; }
      await sleep(100);
    }
    const result = await page.evaluate(`(async () => {
      const grabbed = window.mode13Grabbed;
      if (!grabbed) return { missing: true };
      const picture = new Image();
      picture.src = "/reference/${filter}.png";
      await picture.decode();
      const canvas = document.createElement("canvas");
      canvas.width = picture.width; canvas.height = picture.height;
      const g = canvas.getContext("2d", { willReadFrequently: true });
      g.drawImage(picture, 0, 0);
      const reference = g.getImageData(0, 0, picture.width, picture.height).data;
      if (picture.width !== grabbed.width || picture.height !== grabbed.height)
        return { size: grabbed.width + "x" + grabbed.height, reference: picture.width + "x" + picture.height };
      let differ = 0, most = 0;
      for (let i = 0; i < reference.length; ++i) {
        if ((i & 3) === 3) continue;
        const d = Math.abs(reference[i] - grabbed.data[i]);
        if (d) ++differ;
        most = Math.max(most, d);
      }
      return { differ, most };
    })()`);
    for (const e of page.errors) console.log(`${filter}: page error: ${e}`);
    const ok = !page.errors.length && result && !result.missing && !result.size && result.most <= 1;
    console.log(`${filter}: ` + (result?.missing ? "no picture of the frame was drawn" : result?.size
      ? `the page drew ${result.size}, the capture ${result.reference}`
      : `${result.differ} channel values differ from the capture's, by at most ${result.most}`));
    failed ||= !ok;
    await page.close();
  }
} finally {
  await browser.close();
  server.close();
}
process.exit(failed ? 1 : 0);
