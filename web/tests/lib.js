// Drives Debian's chromium headless over the DevTools protocol for the
// browser build's tests; the page is served from 127.0.0.1 by web/tests/run.
'use strict';
const puppeteer = require('puppeteer-core');
const { execFileSync } = require('child_process');
const fs = require('fs');

const BASE = process.env.PELMO_WEB_URL || 'http://127.0.0.1:8780';

function chromium() {
  if (process.env.PELMO_CHROMIUM) return process.env.PELMO_CHROMIUM;
  for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`], { encoding: 'utf8' }).trim();
    } catch (e) { /* next */ }
  }
  throw new Error('no chromium on PATH (set PELMO_CHROMIUM)');
}

async function launch() {
  const args = ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', '--use-angle=swiftshader',
    '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist', '--autoplay-policy=no-user-gesture-required'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');  // chromium refuses root otherwise
  const userDataDir = fs.mkdtempSync('/tmp/pelmo-chromium-');
  const browser = await puppeteer.launch({ executablePath: chromium(), headless: true, args,
    userDataDir, acceptInsecureCerts: true });
  const close = browser.close.bind(browser);
  browser.close = async () => { await close(); fs.rmSync(userDataDir, { recursive: true, force: true }); };
  return browser;
}

// A portrait phone: 540x960 CSS pixels, touch.
async function open(browser, query = '', { width = 540, height = 960, dpr = 1, base = BASE } = {}) {
  const page = await browser.newPage();
  const log = [];
  page.on('console', (m) => log.push(`${m.type()}: ${m.text()}`));
  page.on('pageerror', (e) => log.push(`pageerror: ${e.message}`));
  await page.setViewport({ width, height, isMobile: true, hasTouch: true, deviceScaleFactor: dpr });
  await page.goto(`${base}/index.html${query}`, { waitUntil: 'load' });
  await page.waitForFunction('window.pelmoReady === true', { timeout: 60000, polling: 50 });
  return { page, log };
}

// Runs a script of automation commands in the page: { ok, out, err }.
async function run(page, script) {
  return page.evaluate((s) => Module.pelmoRun(s), script);
}

module.exports = { launch, open, run, BASE };
