// The browser build played as a player plays it on a phone: real taps in
// headless Chromium, saves kept across a reload, one tab at a time, the
// maker's date service, and the automation's scripts run in the page. The
// pictures are compared with the desktop build's for the same frame.
'use strict';
const { describe, it, before, after } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { execFileSync } = require('child_process');
const { PNG } = require('pngjs');
const { launch, open, run, BASE } = require('./lib');

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const SERVER = process.env.PELMO_TEST_SERVER;        // https://127.0.0.1:PORT, frozen date
const NATIVE = process.env.PELMO_NATIVE_GAME;         // the desktop build's pelmo
const SHOTS = process.env.PELMO_WEB_SHOTS || fs.mkdtempSync(path.join(os.tmpdir(), 'pelmo-shots-'));

async function answers(page, script) {
  const r = await run(page, script);
  assert.ok(r.ok, `script failed: ${r.err}\n${r.out}`);
  return r.out.split('\n').slice(0, -1);
}

// Where the screen's buttons are, in CSS pixels of the 540x960 phone.
const TAP = { menuStart: [270, 433], playThisStage: [270, 730], stageStart: [270, 480] };
async function tap(page, where) {
  await page.touchscreen.tap(...TAP[where]);
  await sleep(300);
}
async function waitForScene(page, name) {
  for (let i = 0; i < 100; ++i) {
    if ((await answers(page, 'scene'))[0] === name) return;
    await sleep(100);
  }
  assert.fail(`scene ${name} never came`);
}
// Until every change the game made is in IndexedDB.
async function savesWritten(page) {
  await page.waitForFunction('Module.pelmoStore.writing === 0', { timeout: 10000 });
  assert.equal(await page.evaluate(() => Module.pelmoStore.error), null);
}

describe('a play on a phone', () => {
  let browser, page, log;
  before(async () => {
    browser = await launch();
    ({ page, log } = await open(browser, '?lang=en'));
  });
  after(async () => { if (browser) await browser.close(); });

  it('shows the menu, filling the portrait screen', async () => {
    assert.deepEqual(await answers(page, 'scene'), ['saisyo']);
    // the menu's green Start button is where the first tap goes
    const shot = PNG.sync.read(Buffer.from(await page.screenshot()));
    const at = (shot.width * TAP.menuStart[1] + TAP.menuStart[0]) * 4;
    const [r, g, b] = shot.data.subarray(at, at + 3);
    assert.ok(g > 90 && g > r + 30 && g > b + 30, `not the green Start button: ${[r, g, b]}`);
    const box = await page.evaluate(() => {
      const r = Module.canvas.getBoundingClientRect();
      return [r.width, r.height, Module.canvas.width, Module.canvas.height];
    });
    assert.deepEqual(box, [540, 960, 540, 960]);
    assert.ok(!log.some((l) => l.startsWith('pageerror')), log.join('\n'));
  });

  it('taps on Start, the stage card and Start begin a paid play of stage 1', async () => {
    await tap(page, 'menuStart');
    await tap(page, 'playThisStage');
    await waitForScene(page, 'stage1');
    assert.deepEqual(await answers(page, 'get gui.str\nget ikerude.money'), ['1', '1500']);
    await tap(page, 'stageStart');
    assert.deepEqual(await answers(page, 'get ikerude.money\nget gui.kane\npref MONEY'),
      ['1400', 'Coin:1400', '1400']);
  });

  it('counts a prize that falls into the tray, and still counts it after a reload', async () => {
    assert.deepEqual(await answers(page, 'spawn 7 7 0 -0.4 4\nseconds 1\nget ransu.gomi[7]'), ['1']);
    await savesWritten(page);
    await page.reload({ waitUntil: 'load' });
    await page.waitForFunction('window.pelmoReady === true', { timeout: 60000 });
    assert.deepEqual(await answers(page, 'scene\nget dosimo.gomi[7]\npref MONEY'), ['saisyo', '1', '1400']);
  });

  it('keeps a second tab of the game waiting until the first is closed', async () => {
    const second = await browser.newPage();
    await second.setViewport({ width: 540, height: 960, isMobile: true, hasTouch: true });
    await second.goto(page.url(), { waitUntil: 'load' });
    await sleep(1500);
    assert.equal(await second.evaluate(() => !document.getElementById('other-tab').hidden), true);
    assert.equal(await second.evaluate(() => window.pelmoReady === true), false);
    await page.close();
    await second.waitForFunction('window.pelmoReady === true', { timeout: 60000 });
    page = second;
    assert.deepEqual(await answers(page, 'get dosimo.gomi[7]\npref MONEY'), ['1', '1400']);
  });
});

describe('other screens', () => {
  let browser;
  before(async () => { browser = await launch(); });
  after(async () => { if (browser) await browser.close(); });

  it('fills a tall phone with cut-outs and gives the game its safe area', async () => {
    const page = await browser.newPage();
    const cdp = await page.createCDPSession();
    // a 390x844 phone at 3 drawing pixels per CSS pixel, a notch and a home bar
    await cdp.send('Emulation.setSafeAreaInsetsOverride', { insets: { top: 47, bottom: 34 } });
    await page.setViewport({ width: 390, height: 844, isMobile: true, hasTouch: true, deviceScaleFactor: 3 });
    await page.goto(`${BASE}/index.html?lang=en`, { waitUntil: 'load' });
    await page.waitForFunction('window.pelmoReady === true', { timeout: 60000 });
    const canvas = await page.evaluate(() => [Module.canvas.width, Module.canvas.height]);
    assert.deepEqual(canvas, [1170, 2532]);
    assert.deepEqual(await answers(page, 'load stage1\nget SAFE._lastSafeArea'), ['0,102,1170,2289']);
    await page.screenshot({ path: path.join(SHOTS, 'tall-phone.png') });
    await page.close();
  });

  it('keeps the portrait picture between bars on a landscape screen', async () => {
    const page = await browser.newPage();
    await page.setViewport({ width: 1280, height: 720 });
    await page.goto(`${BASE}/index.html?lang=en`, { waitUntil: 'load' });
    await page.waitForFunction('window.pelmoReady === true', { timeout: 60000 });
    const box = await page.evaluate(() => {
      const r = Module.canvas.getBoundingClientRect();
      return [r.left, r.top, r.width, r.height];
    });
    assert.deepEqual(box, [437, 0, 405, 720]);
    await page.close();
  });
});

describe('the automation in the page', () => {
  let browser, page;
  before(async () => {
    browser = await launch();
    ({ page } = await open(browser, '?lang=en'));
  });
  after(async () => { if (browser) await browser.close(); });

  it('answers a script line by line and stops at the first failing command', async () => {
    const r = await run(page, 'echo one\nscene\nget no_such_class.field\necho never');
    assert.equal(r.ok, false);
    assert.equal(r.out, 'one\nsaisyo\n');
    assert.match(r.err, /^error: line 3: get no_such_class\.field: /);
  });

  it('refuses a second script while one runs', async () => {
    const results = await page.evaluate(async () => {
      const first = Module.pelmoRun('frames 30\necho done');
      let second;
      try { await Module.pelmoRun('echo x'); second = 'ran'; } catch (e) { second = e.message; }
      return [(await first).out, second];
    });
    assert.deepEqual(results, ['done\n', 'a script is already running']);
  });
});

describe('the date service from the page', { skip: !SERVER && 'PELMO_TEST_SERVER is not set' }, () => {
  it('takes the frozen date from the maker\'s server across origins', async () => {
    const browser = await launch();
    try {
      const { page } = await open(browser, `?lang=en&server=${encodeURIComponent(SERVER)}`);
      const out = await answers(page, 'net-wait\nget date3.todayDate\nget date3.judge_type');
      assert.equal(out[0], '20261224');
      assert.equal(out[1], 'TODAY_LOGIN');  // a first visit: the day is stored, no bonus yet
    } finally { await browser.close(); }
  });

  it('opens the promotion\'s address in a new tab at a tap on its picture', async () => {
    const browser = await launch();
    try {
      const { page } = await open(browser, `?lang=ja&server=${encodeURIComponent(SERVER)}`);
      await page.evaluate(() => {
        window.opened = [];
        window.open = (...args) => { window.opened.push(args); return null; };
      });
      await answers(page, 'net-wait\nclick Canvas/koukoku/window/gazou');
      assert.deepEqual(await page.evaluate(() => window.opened),
        [['https://pelmo.example/store/pelmo', '_blank', 'noopener,noreferrer']]);
    } finally { await browser.close(); }
  });

  it('pauses while the tab is hidden and checks the date again when it is shown', async () => {
    const browser = await launch();
    try {
      const { page } = await open(browser, `?lang=en&server=${encodeURIComponent(SERVER)}`);
      await answers(page, 'net-wait\nlog');  // the first check, and the log read
      const other = await browser.newPage();
      await other.bringToFront();  // the game's tab goes to the background
      await page.waitForFunction('document.visibilityState === "hidden"');
      await page.bringToFront();
      await page.waitForFunction('document.visibilityState === "visible"');
      const log = await answers(page, 'frames 1\nnet-wait\nlog');
      assert.ok(log.some((l) => l.includes('2026/12/24')), `no new date check after the pause:\n${log.join('\n')}`);
    } finally { await browser.close(); }
  });

  it('plays from the maker\'s server itself, one origin for the page and the date', async () => {
    const browser = await launch();
    try {
      const { page } = await open(browser, `?lang=en&server=${encodeURIComponent(SERVER)}`,
        { base: `${SERVER}/play` });
      assert.deepEqual(await answers(page, 'scene\nnet-wait\nget date3.todayDate'), ['saisyo', '20261224']);
    } finally { await browser.close(); }
  });
});

// Mean difference per channel (0-255) and the share of pixels that differ by
// more than 48 in some channel.
function compare(a, b) {
  assert.deepEqual([a.width, a.height], [b.width, b.height]);
  let sum = 0, far = 0;
  for (let i = 0; i < a.data.length; i += 4) {
    let worst = 0;
    for (let c = 0; c < 3; ++c) {
      const d = Math.abs(a.data[i + c] - b.data[i + c]);
      sum += d;
      worst = Math.max(worst, d);
    }
    if (worst > 48) ++far;
  }
  const pixels = a.data.length / 4;
  return { mean: sum / (pixels * 3), far: far / pixels, identical: Buffer.compare(a.data, b.data) === 0 };
}

describe('the same frames as the desktop build', { skip: !NATIVE && 'PELMO_NATIVE_GAME is not set' }, () => {
  // One script drives both builds from a fresh data folder.
  // Stage 1 at every quality level, each set alike in both builds: the
  // level is the menu's setting, kept by the platform across the scene
  // change. (Left to itself the desktop picks another default on its
  // software rasteriser; the page cannot tell that it draws in software.)
  const atQuality = (q) => `load saisyo\nset silderr3.s3 ${q}\ncall silderr3.henkou\nload stage1\nframes 120`;
  const cases = [
    { name: 'menu', script: 'load saisyo\nframes 90' },
    { name: 'stage1-quality0', script: atQuality(0) },
    { name: 'stage1-quality1', script: atQuality(1) },
    { name: 'stage1-quality2', script: atQuality(2) },
  ];
  let browser;
  before(async () => { browser = await launch(); });
  after(async () => { if (browser) await browser.close(); });

  for (const c of cases) {
    it(`draws the ${c.name} as the desktop does`, async () => {
      const nativeFile = path.join(SHOTS, `${c.name}-desktop.png`);
      const data = fs.mkdtempSync(path.join(os.tmpdir(), 'pelmo-native-'));
      const scriptFile = path.join(data, 'script.txt');
      fs.writeFileSync(scriptFile, `${c.script}\nscreenshot ${nativeFile}\n`);
      execFileSync(NATIVE, ['--lang', 'en', '--seed', '1', '--data-dir', data, '--script', scriptFile],
        { env: { ...process.env, SDL_VIDEODRIVER: 'offscreen' }, stdio: 'pipe' });
      fs.rmSync(data, { recursive: true, force: true });

      const context = await browser.createBrowserContext();  // fresh saves
      try {
        const { page } = await open(context, '?lang=en&seed=1');
        await answers(page, `${c.script}\nscreenshot /tmp/shot.png`);
        const renderer = (await answers(page, 'log')).filter((l) => l.startsWith('error renderer'));
        assert.deepEqual(renderer, []);
        const bytes = await page.evaluate(() => Array.from(FS.readFile('/tmp/shot.png')));
        const webFile = path.join(SHOTS, `${c.name}-web.png`);
        fs.writeFileSync(webFile, Buffer.from(bytes));
        const d = compare(PNG.sync.read(fs.readFileSync(nativeFile)), PNG.sync.read(fs.readFileSync(webFile)));
        console.log(`${c.name}: mean difference ${d.mean.toFixed(2)}, ${(d.far * 100).toFixed(2)}% of pixels far off`);
        assert.ok(d.mean < 6 && d.far < 0.03, `${c.name} differs: ${JSON.stringify(d)} (${SHOTS})`);
        assert.equal(d.identical, false, 'a software and a WebGL rasteriser never agree to the bit');
      } finally { await context.close(); }
    });
  }
});
