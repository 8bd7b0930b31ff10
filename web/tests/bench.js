// Figures of the browser build for docs/performance.md, measured in one run
// beside the desktop build (not a test: it only prints):
//   web/tests/run bench.js     (or with PELMO_WEB_URL and PELMO_NATIVE_GAME set)
// - the download: every file of the site, raw and gzip -9
// - time from navigation to the first drawn frame, median of 5 fresh loads
// - a stage's frame cost: one script (a paid play of stage 1, then 600
//   frames) run in the page and by the desktop build, each drawn (the page
//   on Chromium's SwiftShader, the desktop on its offscreen driver) and
//   headless, in turns, 3 times each
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const zlib = require('zlib');
const { execFileSync } = require('child_process');
const { launch, open, run } = require('./lib');

const SITE = process.env.PELMO_WEB_SITE;
const NATIVE = process.env.PELMO_NATIVE_GAME;
const FRAMES = 600;
const PLAY = 'load stage1\ncall gui.kesi\nframes 60';
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];

function nativeFrameMs(headless) {
  const data = fs.mkdtempSync(path.join(os.tmpdir(), 'pelmo-bench-'));
  const script = path.join(data, 'script.txt');
  // the game's own clock would not do: time the frames alone, from outside
  fs.writeFileSync(script, `${PLAY}\necho start\nframes ${FRAMES}\necho end\n`);
  const args = ['--lang', 'en', '--seed', '1', '--data-dir', data, '--script', '-'];
  if (headless) args.unshift('--headless');
  const stamps = [];
  const child = require('child_process').spawnSync('sh', ['-c',
    `"${NATIVE}" ${args.map((a) => `'${a}'`).join(' ')} < '${script}' | while read l; do echo "$l $(date +%s%N)"; done`],
    { env: { ...process.env, SDL_VIDEODRIVER: 'offscreen' }, encoding: 'utf8' });
  for (const line of child.stdout.split('\n')) {
    const m = line.match(/^(start|end) (\d+)$/);
    if (m) stamps.push(Number(m[2]) / 1e6);
  }
  fs.rmSync(data, { recursive: true, force: true });
  return (stamps[1] - stamps[0]) / FRAMES;
}

async function pageFrameMs(browser, headless) {
  const context = await browser.createBrowserContext();
  try {
    const { page } = await open(context, `?lang=en&seed=1${headless ? '&headless' : ''}`);
    await run(page, PLAY);
    return await page.evaluate(async (n) => {
      const t0 = performance.now();
      await Module.pelmoRun(`frames ${n}`);
      return (performance.now() - t0) / n;
    }, FRAMES);
  } finally { await context.close(); }
}

(async () => {
  if (SITE) {
    let raw = 0, gz = 0;
    for (const f of fs.readdirSync(SITE)) {
      const bytes = fs.readFileSync(path.join(SITE, f));
      const z = zlib.gzipSync(bytes, { level: 9 }).length;
      raw += bytes.length; gz += z;
      console.log(`${f}: ${bytes.length} bytes, ${z} gzip`);
    }
    console.log(`site: ${raw} bytes, ${gz} gzip`);
  }
  const browser = await launch();
  try {
    const first = [];
    for (let i = 0; i < 5; ++i) {
      const context = await browser.createBrowserContext();
      const { page } = await open(context, '?lang=en');
      await page.waitForFunction('Module.pelmoFirstFrameMs !== undefined');
      first.push(await page.evaluate(() => Module.pelmoFirstFrameMs));
      await context.close();
    }
    console.log(`first drawn frame: median ${median(first).toFixed(0)} ms (${first.map((x) => x.toFixed(0)).join(', ')})`);
    const page = [], pageHeadless = [], windowed = [], headless = [];
    for (let i = 0; i < 3; ++i) {
      page.push(await pageFrameMs(browser, false));
      pageHeadless.push(await pageFrameMs(browser, true));
      if (NATIVE) { windowed.push(nativeFrameMs(false)); headless.push(nativeFrameMs(true)); }
    }
    const show = (xs) => `${median(xs).toFixed(2)} ms (${xs.map((x) => x.toFixed(2)).join(', ')})`;
    console.log(`stage 1 frame in the page: ${show(page)}`);
    console.log(`stage 1 frame in the page, headless: ${show(pageHeadless)}`);
    if (NATIVE) {
      console.log(`stage 1 frame, desktop windowed offscreen: ${show(windowed)}`);
      console.log(`stage 1 frame, desktop headless: ${show(headless)}`);
      console.log(`page over desktop windowed: ${(median(page) / median(windowed)).toFixed(2)}x`);
      console.log(`page over desktop, headless: ${(median(pageHeadless) / median(headless)).toFixed(2)}x`);
    }
  } finally { await browser.close(); }
})();
