// The page's side of the game (put before emscripten's own code): options
// from the address, the canvas's place on the screen, the saves kept in the
// browser's IndexedDB, one tab at a time, pause when the tab is hidden, and
// the automation's entry point. See docs/web.md.
'use strict';

Module.canvas = document.getElementById('canvas');

// ?lang=en&seed=3&server=https://x -> --lang en --seed 3 --server https://x
Module.arguments = [];
new URLSearchParams(location.search).forEach((value, name) => {
  Module.arguments.push('--' + name);
  if (value !== '') Module.arguments.push(value);
});

// --- the canvas: a portrait phone screen is filled; anywhere else the
// game keeps its 9:16 portrait aspect between bars.
const pelmoAspect = 9 / 16;
function pelmoLayout() {
  const c = Module.canvas;
  const vw = window.innerWidth, vh = window.innerHeight;
  let w = vw, h = vh;
  if (vw / vh > 0.75) {  // landscape, square or a desktop window: bars
    w = Math.min(vw, Math.round(vh * pelmoAspect));
    h = Math.round(w / pelmoAspect);
  }
  c.style.width = w + 'px';
  c.style.height = h + 'px';
  c.style.left = Math.floor((vw - w) / 2) + 'px';
  c.style.top = Math.floor((vh - h) / 2) + 'px';
  return { w, h, filled: w === vw && h === vh };
}
window.addEventListener('resize', pelmoLayout);

// The phone's cut-outs (env(safe-area-inset-*), with viewport-fit=cover), as
// --safe-area in the drawing's pixels from its bottom-left corner. Only where
// the canvas fills the screen: between bars the whole canvas is safe.
function pelmoSafeArea(box) {
  const probe = document.getElementById('safe-area');
  const s = getComputedStyle(probe);
  const inset = (side) => parseFloat(s.getPropertyValue('padding-' + side)) || 0;
  const [t, r, b, l] = ['top', 'right', 'bottom', 'left'].map(inset);
  if (!box.filled || (t === 0 && r === 0 && b === 0 && l === 0)) return null;
  const px = window.devicePixelRatio || 1;  // the drawing's pixels, not CSS pixels
  return [l, b, box.w - l - r, box.h - t - b].map((v) => Math.round(v * px)).join(',');
}

// --- saves: the data folder lives in memory and every file of it is copied
// to IndexedDB at the end of each game step that changed it, in one strict
// transaction; the next step waits until that transaction is complete.
Module.pelmoStore = {
  dir: '/data/pelmo',
  db: null,
  saved: new Map(),  // file name -> bytes last written to IndexedDB
  writing: 0,
  error: null,       // the last failure, for the page and the tests
  writes: 0,         // transactions completed
  busy() { return this.writing > 0 ? 1 : 0; },
  open() {
    return new Promise((resolve, reject) => {
      const req = indexedDB.open('pelmo', 1);
      req.onupgradeneeded = () => req.result.createObjectStore('files');
      req.onsuccess = () => { this.db = req.result; resolve(); };
      req.onerror = () => reject(req.error);
    });
  },
  load() {
    return new Promise((resolve, reject) => {
      const tx = this.db.transaction('files', 'readonly');
      const files = tx.objectStore('files');
      const keys = files.getAllKeys(), values = files.getAll();
      tx.oncomplete = () => {
        FS.mkdirTree(this.dir);
        keys.result.forEach((name, i) => {
          const bytes = new Uint8Array(values.result[i]);
          FS.writeFile(this.dir + '/' + name, bytes);
          this.saved.set(name, bytes);
        });
        resolve();
      };
      tx.onerror = () => reject(tx.error);
    });
  },
  persist() {
    if (!this.db || this.writing > 0) return;
    let names;
    try { names = FS.readdir(this.dir).filter((n) => n !== '.' && n !== '..'); } catch (e) { return; }
    const changed = [], gone = [];
    for (const name of names) {
      const bytes = FS.readFile(this.dir + '/' + name);
      const old = this.saved.get(name);
      if (!old || old.length !== bytes.length || old.some((v, i) => v !== bytes[i])) changed.push({ name, bytes });
    }
    for (const name of this.saved.keys()) if (!names.includes(name)) gone.push(name);
    if (changed.length === 0 && gone.length === 0) return;
    const tx = this.db.transaction('files', 'readwrite', { durability: 'strict' });
    const files = tx.objectStore('files');
    for (const c of changed) files.put(c.bytes.slice().buffer, c.name);
    for (const name of gone) files.delete(name);
    ++this.writing;
    tx.oncomplete = () => {
      --this.writing;
      ++this.writes;
      for (const c of changed) this.saved.set(c.name, c.bytes);
      for (const name of gone) this.saved.delete(name);
      this.error = null;
    };
    tx.onerror = tx.onabort = () => {
      --this.writing;
      this.error = String(tx.error);
      console.error('pelmo: the saves could not be written to the browser\'s storage: ' + this.error);
    };
  },
};

// --- one tab at a time: the saves belong to the tab that holds the lock;
// another tab waits, saying so, until that one is closed.
function pelmoHoldSaves() {
  return new Promise((granted) => {
    if (!navigator.locks) {
      console.warn('pelmo: this browser cannot keep a second tab from using the saves');
      granted();
      return;
    }
    const hold = () => { granted(); return new Promise(() => {}); };  // until the tab closes
    navigator.locks.request('pelmo-saves', { ifAvailable: true }, (lock) => {
      if (lock) return hold();
      document.getElementById('other-tab').hidden = false;
      navigator.locks.request('pelmo-saves', () => {
        document.getElementById('other-tab').hidden = true;
        return hold();
      });
      return null;
    });
  });
}

Module.preRun = Module.preRun || [];
Module.preRun.push(() => {
  ENV.PELMO_ASSETS_DIR = '/assets';
  ENV.PELMO_GENERATED_DIR = '/generated';
  ENV.PELMO_FONT = '/fonts/font.otf';
  ENV.XDG_DATA_HOME = '/data';
  // the player's language, as the desktop takes it from LANG
  ENV.LANG = (navigator.language || 'en').replace('-', '_') + '.UTF-8';
  const box = pelmoLayout();
  const safe = pelmoSafeArea(box);
  if (safe && !Module.arguments.includes('--safe-area')) Module.arguments.push('--safe-area', safe);
  addRunDependency('pelmo-saves');
  pelmoHoldSaves()
    .then(() => Module.pelmoStore.open())
    .then(() => Module.pelmoStore.load())
    .catch((e) => {
      Module.pelmoStore.error = String(e);
      console.error('pelmo: the saves in the browser\'s storage cannot be read: ' + e);
      FS.mkdirTree(Module.pelmoStore.dir);
    })
    .then(() => removeRunDependency('pelmo-saves'));
});

// --- the application's pause: the tab hidden or shown.
document.addEventListener('visibilitychange', () => {
  if (Module._pelmo_pause) Module._pelmo_pause(document.hidden ? 1 : 0);
  Module.pelmoStore.persist();
});

// --- the automation: runs a script of commands between two game steps and
// resolves with { ok, out, err } as `pelmo --script` would print them.
Module.pelmoRun = (text) => new Promise((resolve, reject) => {
  if (!Module.ccall('pelmo_script_start', 'number', ['string'], [text])) {
    reject(new Error('a script is already running'));
    return;
  }
  const poll = () => {
    const r = Module.ccall('pelmo_script_result', 'string', [], []);
    if (r === '') { setTimeout(poll, 10); return; }
    const ok = r.startsWith('ok\n');
    let body = r.slice(r.indexOf('\n') + 1), err = '';
    const at = body.lastIndexOf('error: ');
    if (!ok && at >= 0) { err = body.slice(at); body = body.slice(0, at); }
    resolve({ ok, out: body, err });
  };
  poll();
});

Module.onRuntimeInitialized = () => { window.pelmoReady = true; };
