// The page in headless Chromium, as a player meets it: served from 127.0.0.1, the main menu comes up,
// clicks lead through the chapters and the level list into 1-1, where the ship waits; the sound
// starts with the first click. Then the bot wins 1-1 and a reload finds 1-2 open, by the save the
// page kept in the browser's storage and by the level list's second button.
//
//   node page_test.mjs PAGE_FOLDER SHOTS_FOLDER
//
// PLAYWRIGHT_CORE names the playwright-core module, CHROMIUM the browser. Screenshots of each step
// are left in SHOTS_FOLDER.
import { createRequire } from 'node:module';
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import zlib from 'node:zlib';

const [pageFolder, shots] = process.argv.slice(2);
const require = createRequire(import.meta.url);
const { chromium } = require(process.env.PLAYWRIGHT_CORE || 'playwright-core');
fs.mkdirSync(shots, { recursive: true });

// ---- a static server on 127.0.0.1 --------------------------------------------------------------
const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.data': 'application/octet-stream' };
const server = http.createServer((req, res) => {
  const name = path.basename(decodeURIComponent(new URL(req.url, 'http://x').pathname)) || 'kestrava.html';
  const file = path.join(pageFolder, name);
  if (!fs.existsSync(file)) {
    res.writeHead(404).end();
    return;
  }
  res.writeHead(200, { 'Content-Type': types[path.extname(name)] || 'application/octet-stream' });
  fs.createReadStream(file).pipe(res);
});
await new Promise((ok) => server.listen(0, '127.0.0.1', ok));
const origin = `http://127.0.0.1:${server.address().port}`;

// ---- PNG screenshots read back to pixels -------------------------------------------------------
function decodePng(buf) {
  let pos = 8, width = 0, height = 0, channels = 4;
  const idat = [];
  while (pos < buf.length) {
    const len = buf.readUInt32BE(pos), type = buf.toString('latin1', pos + 4, pos + 8);
    const data = buf.subarray(pos + 8, pos + 8 + len);
    if (type === 'IHDR') {
      width = data.readUInt32BE(0);
      height = data.readUInt32BE(4);
      channels = { 2: 3, 6: 4 }[data[9]];
      if (data[8] !== 8 || !channels) throw new Error('unexpected PNG format');
    } else if (type === 'IDAT') idat.push(data);
    pos += 12 + len;
  }
  const raw = zlib.inflateSync(Buffer.concat(idat));
  const stride = width * channels, out = Buffer.alloc(width * height * 4);
  let prev = Buffer.alloc(stride);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)], line = Buffer.from(raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1)));
    for (let i = 0; i < stride; ++i) {
      const a = i >= channels ? line[i - channels] : 0, b = prev[i], c = i >= channels ? prev[i - channels] : 0;
      const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
      const add = [0, a, b, (a + b) >> 1, pa <= pb && pa <= pc ? a : pb <= pc ? b : c][filter];
      line[i] = (line[i] + add) & 255;
    }
    for (let x = 0; x < width; ++x)
      for (let k = 0; k < 4; ++k) out[(y * width + x) * 4 + k] = k < channels ? line[x * channels + k] : 255;
    prev = line;
  }
  return { width, height, at: (x, y) => [...out.subarray((y * width + x) * 4, (y * width + x) * 4 + 3)] };
}

// Checks are [x, y, [r, g, b], name]: the pixel within `tolerance` of the colour in every channel.
const tolerance = 40;
function misses(image, checks) {
  return checks.filter(([x, y, rgb]) => image.at(x, y).some((v, k) => Math.abs(v - rgb[k]) > tolerance))
    .map(([x, y, rgb, name]) => `${name} at (${x}, ${y}) is ${image.at(x, y)}, not about ${rgb}`);
}

let failures = 0;
function check(ok, what) {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
  if (!ok) failures++;
}

// Screenshots until every check holds (or the time is up); the last one is kept as `name`.png.
async function waitForScreen(page, name, checks, seconds) {
  const end = Date.now() + seconds * 1000;
  let left;
  for (;;) {
    const png = await page.screenshot();
    left = misses(decodePng(png), checks);
    if (!left.length || Date.now() > end) {
      fs.writeFileSync(path.join(shots, `${name}.png`), png);
      break;
    }
    await page.waitForTimeout(250);
  }
  check(!left.length, `${name}: ${left.length ? left.join('; ') : checks.map((c) => c[3]).join(', ')}`);
  return !left.length;
}

async function click(page, x, y) {
  await page.mouse.move(x, y);
  await page.mouse.down();
  await page.waitForTimeout(80);
  await page.mouse.up();
}

// The colours of the screens, as the desktop draws them.
const green = [60, 196, 90], orange = [255, 154, 42], blue = [47, 134, 232], locked = [170, 177, 196];
const mainMenu = [[150, 400, green, 'the START button'], [150, 510, orange, 'the SHOP button'], [150, 605, blue, 'the SETTINGS button']];
const levelList = (second) => [[80, 230, blue, 'the open 1-1 button'], [210, 230, second, `the ${second === blue ? 'open' : 'locked'} 1-2 button`]];
// The ship at rest where it has come in, low in the middle of the screen.
const ship = [[240, 440, [255, 214, 174], "the pilot's face"], [225, 490, [47, 127, 224], 'the blue hull'], [200, 490, [242, 247, 255], 'the white wing']];

const browser = await chromium.launch({
  executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
  headless: true,
  // WebGL in software where the machine has no graphics device.
  args: ['--no-sandbox', '--enable-unsafe-swiftshader', '--use-angle=swiftshader'],
});
let status = 0;
try {
  const context = await browser.newContext({ viewport: { width: 480, height: 720 }, deviceScaleFactor: 1 });
  // A browser lets a page the player has not touched yet make no sound: its audio starts suspended.
  // Headless Chromium lets every page play, so the page's audio is held as a browser holds it, and
  // only the page's own resuming on the first touch lets it play.
  await context.addInitScript(() => {
    const Real = window.AudioContext;
    window.AudioContext = class extends Real {
      constructor(...args) {
        super(...args);
        this.suspend();
      }
    };
  });
  const page = await context.newPage();
  const log = [];
  page.on('console', (m) => log.push(m.text()));
  page.on('pageerror', (e) => log.push(`page error: ${e.message}`));

  // The first visit: the menus by clicks, into 1-1.
  const started = Date.now();
  await page.goto(`${origin}/kestrava.html?args=--seed+1`);
  await page.waitForFunction(() => window.Module && Module.calledRun, null, { timeout: 20000 });
  const loaded = (Date.now() - started) / 1000;
  check(loaded < 5, `the page loads and starts the game in ${loaded.toFixed(2)} s`);
  if (await waitForScreen(page, 'main-menu', mainMenu, 30)) {
    const before = await page.evaluate(() => Module.SDL2 && Module.SDL2.audioContext && Module.SDL2.audioContext.state);
    await click(page, 240, 412);
    await page.waitForTimeout(300);
    const after = await page.evaluate(() => Module.SDL2 && Module.SDL2.audioContext && Module.SDL2.audioContext.state);
    check(before === 'suspended' && after === 'running', `the sound waits for the first click and starts with it (before it: ${before}, after: ${after})`);
    await page.waitForTimeout(1500);
    await click(page, 240, 312);
    if (await waitForScreen(page, 'level-list', levelList(locked), 10)) {
      await click(page, 110, 248);
      // The controls screen, then the ship comes in.
      await waitForScreen(page, 'level-1-1', ship, 20);
    }
  }

  // The bot wins 1-1; the win opens 1-2, and the page keeps the save in the browser's storage.
  await page.goto(`${origin}/kestrava.html?args=--seed+1+--autoplay+--room+rLevel11`);
  await page.waitForFunction(() => window.Module && Module.calledRun, null, { timeout: 20000 });
  const kept = await page.waitForFunction(
    () => Module.savesPersisted > 0 && /levelUnlocked=2/.test(FS.readFile('/save/save.ini', { encoding: 'utf8' })),
    null, { timeout: 90000, polling: 500 }).then(() => true, () => false);
  check(kept, 'the bot wins 1-1 and the page keeps the save');
  // The won run is kept as a replay beside the save, in the browser's storage too.
  const replayKept = await page.waitForFunction(
    () => FS.analyzePath('/save/replays/rLevel11.replay').exists, null, { timeout: 10000, polling: 250 })
    .then(() => true, () => false);
  check(replayKept, 'the won run is kept as a replay');
  // Its copy into the browser's storage was asked for in the same frame; give it the time to land.
  await page.waitForTimeout(1000);
  await page.screenshot({ path: path.join(shots, 'won-1-1.png') });

  // A reload: the save comes back from the browser's storage and the level list shows 1-2 open.
  await page.goto(`${origin}/kestrava.html?args=--seed+1`);
  await page.waitForFunction(() => window.Module && Module.calledRun, null, { timeout: 20000 });
  const save = await page.evaluate(() => FS.readFile('/save/save.ini', { encoding: 'utf8' }));
  check(/levelUnlocked=2/.test(save), `after the reload the save holds levelUnlocked=2 (${save.replace(/\n/g, ' ')})`);
  const replay = await page.evaluate(() => FS.analyzePath('/save/replays/rLevel11.replay').exists
    ? FS.readFile('/save/replays/rLevel11.replay', { encoding: 'utf8' }) : '');
  check(replay.startsWith('kestrava-replay 1\n'), 'after the reload the replay of 1-1 is still there');
  if (await waitForScreen(page, 'main-menu-again', mainMenu, 30)) {
    await click(page, 240, 412);
    await page.waitForTimeout(1500);
    await click(page, 240, 312);
    await waitForScreen(page, 'level-list-again', levelList(blue), 10);
  }
  if (failures) console.log(`the page said:\n  ${log.slice(-40).join('\n  ')}`);
  status = failures ? 1 : 0;
} catch (e) {
  console.log(`FAIL ${e.stack || e}`);
  status = 1;
} finally {
  await browser.close();
  server.close();
}
process.exit(status);
