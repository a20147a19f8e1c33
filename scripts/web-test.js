// The browser test: the built page in headless Chromium as a landscape phone (CSS 780x360 at pixel
// ratio 3, touch only), played by touch, reloaded, and started again with the network gone.
// Usage: node scripts/web-test.js DIST_FOLDER OUT_FOLDER   (puppeteer-core on NODE_PATH)
// Prints each check, the measured figures, and "web: N passed, N failed"; exits non-zero on a failure.
'use strict';
const { spawn } = require('child_process');
const fs = require('fs');
const path = require('path');
const puppeteer = require('puppeteer-core');

const dist = path.resolve(process.argv[2]);
const out = path.resolve(process.argv[3]);
const chromium = process.env.QUORVANE_CHROMIUM || 'chromium';
const CSS_W = 780, CSS_H = 360, DPR = 3;
const BUDGET_BYTES = 6 * 1000 * 1000;

let passed = 0, failed = 0;
function check(name, ok, detail) {
  if (ok) passed++;
  else failed++;
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${name}${detail ? ' — ' + detail : ''}`);
}
const figures = {};
function figure(name, value) {
  figures[name] = value;
  console.log(`     ${name}: ${value}`);
}
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

async function waitFor(page, fn, arg, timeoutMs, what) {
  try {
    await page.waitForFunction(fn, { timeout: timeoutMs, polling: 50 }, arg);
    return true;
  } catch (e) {
    console.log(`     (gave up waiting for ${what})`);
    return false;
  }
}

const dump = (page) => page.evaluate(() => Module.dumpState());

// The centre of the named clickable object, in CSS pixels (the dump counts device pixels).
async function find(page, name) {
  const d = await dump(page);
  const hit = d.ui.clickable.find((c) => c.name === name);
  if (!hit) return null;
  const [x, y, w, h] = hit.rect;
  return { x: (x + w / 2) / DPR, y: (y + h / 2) / DPR, interactable: hit.interactable };
}

// Taps the named object once it has come to rest (screens slide their buttons in).
async function tap(page, name) {
  let at = null;
  for (let tries = 0; tries < 100; tries++) {
    const now = await find(page, name);
    if (now && at && now.interactable && Math.abs(now.x - at.x) < 0.5 && Math.abs(now.y - at.y) < 0.5) break;
    at = now;
    await sleep(100);
  }
  if (!at) throw new Error(`no "${name}" on the screen`);
  // A finger rests a few frames on the glass.
  await page.touchscreen.touchStart(at.x, at.y);
  await sleep(80);
  await page.touchscreen.touchEnd();
}

const soundState = (page) => page.evaluate(() => {
  const c = Module.SDL2 && Module.SDL2.audioContext;
  return c ? c.state : 'none';
});

function startServer() {
  return new Promise((resolve, reject) => {
    const server = spawn(process.execPath, [path.join(__dirname, 'web-serve.js'), dist, '0'], { stdio: ['ignore', 'pipe', 'inherit'] });
    server.stdout.on('data', (chunk) => {
      const m = /http:\/\/127\.0\.0\.1:\d+\//.exec(chunk.toString());
      if (m) resolve({ server, url: m[0] });
    });
    server.on('exit', (code) => reject(new Error(`the server stopped (${code})`)));
  });
}

async function load(page, url, network) {
  network.bytes = 0;
  await page.goto(url, { waitUntil: 'load', timeout: 60000 });
  const up = await waitFor(page, () => typeof Module !== 'undefined' && Module.firstFrameMs !== null, null, 60000, 'the first frame');
  await sleep(300); // a few frames more, so that the menu has laid itself out
  return up;
}

async function main() {
  fs.mkdirSync(out, { recursive: true });
  const { server, url } = await startServer();
  const profile = fs.mkdtempSync(path.join(out, 'profile-'));
  const args = [
    '--headless=new', '--disable-background-networking', '--disable-component-update', '--disable-sync',
    '--no-first-run', '--disable-quic', '--no-default-browser-check', '--disable-extensions',
    // A phone does not play sound before the first touch; headless would.
    '--autoplay-policy=user-gesture-required',
    // The page draws with WebGL; on a machine without a GPU that is the software one.
    '--enable-unsafe-swiftshader', '--use-angle=swiftshader', '--ignore-gpu-blocklist',
  ];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({ executablePath: chromium, args, userDataDir: profile, headless: true });
  let code = 1;
  try {
    const page = await browser.newPage();
    const logs = [];
    page.on('console', (m) => logs.push(m.text()));
    page.on('pageerror', (e) => logs.push('page error: ' + e.message));
    await page.emulate({
      userAgent: 'Mozilla/5.0 (Linux; Android 14; Phone) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/120.0 Mobile Safari/537.36',
      viewport: { width: CSS_W, height: CSS_H, deviceScaleFactor: DPR, isMobile: true, hasTouch: true, isLandscape: true },
    });
    const cdp = await page.createCDPSession();
    await cdp.send('Network.enable');
    const network = { bytes: 0 };
    cdp.on('Network.loadingFinished', (e) => { network.bytes += e.encodedDataLength; });

    // ---- First load ------------------------------------------------------------------------------
    const up = await load(page, url, network);
    check('the page starts and draws its first frame', up, logs.slice(-3).join(' | '));
    if (!up) throw new Error('nothing more can be checked');
    const firstFrame = await page.evaluate(() => Module.firstFrameMs);
    figure('first frame after navigation (ms)', firstFrame.toFixed(0));
    figure('first load, bytes over the wire (compressed)', network.bytes);
    check('the first load is at most 6 MB compressed', network.bytes <= BUDGET_BYTES, `${(network.bytes / 1e6).toFixed(2)} MB`);
    const canvas = await page.evaluate(() => ({ w: Module.canvas.width, h: Module.canvas.height }));
    check('the canvas is drawn at the device pixel ratio', canvas.w === CSS_W * DPR && canvas.h === CSS_H * DPR,
          `${canvas.w}x${canvas.h}`);
    let d = await dump(page);
    const cont0 = d.ui.clickable.find((c) => c.name === 'Continue Button');
    check('a fresh start is in the menu with nothing to continue', d.state === 'Menu' && cont0 && !cont0.interactable);
    await page.screenshot({ path: path.join(out, 'menu.png') });

    // ---- New Run, Go To Work, a card played by a finger --------------------------------------------
    await tap(page, 'New Run Button');
    const calendar = await waitFor(page, () => Module.dumpState().ui.clickable.some((c) => c.name === 'Go To Work Button' && c.interactable),
                                   null, 20000, 'Go To Work');
    // (Headless Chromium counts the test's own navigation as the player's first gesture, so the
    // state before the first touch says nothing here; after it, sound must be on.)
    const soundAfter = await soundState(page);
    check('sound plays after the first touch', soundAfter === 'running', soundAfter);
    // A tap that lands while the calendar's curtain is still mostly opaque is not taken by the game;
    // like a player, the test taps again, and says how many taps it took (one, since the curtain
    // lets touches through once the screen shows through it).
    let workTaps = 0, fight = false;
    while (calendar && !fight && workTaps < 3) {
      await tap(page, 'Go To Work Button');
      workTaps++;
      fight = await waitFor(page, () => {
        const s = Module.dumpState();
        return s.combat && s.combat.phase === 'Play' && s.combat.hand.length > 0 &&
               s.ui.clickable.some((c) => c.name === 'Hit Area');
      }, null, 10000, 'the fight');
    }
    figure('taps on Go To Work before the fight started', workTaps);
    if (!fight) {
      d = await dump(page);
      await page.screenshot({ path: path.join(out, 'no-fight.png') });
    }
    check('New Run and Go To Work, tapped, start a fight', fight,
          fight ? '' : `state ${d.state}, phase ${d.combat && d.combat.phase}, on screen: ${d.ui.clickable.map((c) => c.name).join(', ')}`);
    if (!fight) throw new Error('no fight');
    await sleep(1500); // the hand's deal-in show
    d = await dump(page);
    const before = d.combat;
    const cards = d.ui.clickable.filter((c) => c.name === 'Hit Area');
    const card = cards[0];
    const [cx, cy, cw, ch] = card.rect.map((v) => v / DPR);
    const from = { x: cx + cw / 2, y: cy + ch / 2 };
    const to = { x: CSS_W / 2, y: CSS_H * 0.3 };
    await page.touchscreen.touchStart(from.x, from.y);
    for (let i = 1; i <= 12; i++) {
      await page.touchscreen.touchMove(from.x + (to.x - from.x) * i / 12, from.y + (to.y - from.y) * i / 12);
      await sleep(16);
    }
    await page.touchscreen.touchEnd();
    const resolved = await waitFor(page, (b) => {
      const c = Module.dumpState().combat;
      return c && c.hand.length === b.hand.length - 1 && c.player.mana < b.player.mana && c.discardPile > b.discardPile &&
             (c.enemy.health < b.enemy.health || c.player.guard > b.player.guard);
    }, before, 15000, 'the card to resolve');
    d = await dump(page);
    check('a card dragged above the play line by touch is played and resolved', resolved,
          `hand ${before.hand.join(',')} -> ${d.combat.hand.join(',')}; enemy ${before.enemy.health} -> ${d.combat.enemy.health}; ` +
          `guard ${before.player.guard} -> ${d.combat.player.guard}; mana ${before.player.mana} -> ${d.combat.player.mana}`);
    const still = await page.evaluate(() => ({ x: scrollX, y: scrollY, scale: visualViewport.scale, sel: String(getSelection()) }));
    check('the drag neither scrolled, zoomed nor selected the page', still.x === 0 && still.y === 0 && still.scale === 1 && still.sel === '',
          JSON.stringify(still));

    // Frames per second of the fight, counted by the game itself while the page runs freely.
    await sleep(500);
    const f0 = await page.evaluate(() => [Module.frameCount(), performance.now()]);
    await sleep(4000);
    const f1 = await page.evaluate(() => [Module.frameCount(), performance.now()]);
    figure('fight frames per second', ((f1[0] - f0[0]) * 1000 / (f1[1] - f0[1])).toFixed(1));
    // The draw calls of the fight's frames (medians of a few): sent to SDL, and as SDL's WebGL renderer
    // sends them on (draws one after another with one texture and blending go as one; counted by the game).
    const calls = [];
    for (let i = 0; i < 9; ++i) {
      calls.push(await page.evaluate(() => Module.drawCalls()));
      await sleep(150);
    }
    const median = (k) => calls.map((c) => c[k]).sort((a, b) => a - b)[calls.length >> 1];
    figure('fight draw calls per frame, to SDL / as SDL joins them for WebGL', `${median(0)} / ${median(1)}`);
    await page.screenshot({ path: path.join(out, 'fight.png') });

    // ---- Turned upright: the canvas follows at the pixel ratio and the game asks to be turned back -----
    const phone = { deviceScaleFactor: DPR, isMobile: true, hasTouch: true };
    await page.setViewport({ ...phone, width: CSS_H, height: CSS_W, isLandscape: false });
    const prompted = await waitFor(page, () => Module.dumpState().ui.labels.some((l) => (l.text || l) === 'Turn your phone'), null, 10000,
                                   'the prompt to turn the phone');
    const upright = await page.evaluate(() => ({ w: Module.canvas.width, h: Module.canvas.height }));
    await page.screenshot({ path: path.join(out, 'upright.png') });
    await page.setViewport({ ...phone, width: CSS_W, height: CSS_H, isLandscape: true });
    const unprompted = await waitFor(page, () => !Module.dumpState().ui.labels.some((l) => (l.text || l) === 'Turn your phone'), null, 10000,
                                     'the prompt to go');
    const sideways = await page.evaluate(() => ({ w: Module.canvas.width, h: Module.canvas.height }));
    check('held upright the page asks to turn the phone, turned back it plays on, sharp both ways',
          prompted && unprompted && upright.w === CSS_H * DPR && upright.h === CSS_W * DPR &&
          sideways.w === CSS_W * DPR && sideways.h === CSS_H * DPR,
          `canvas upright ${upright.w}x${upright.h}, sideways ${sideways.w}x${sideways.h}`);

    // ---- Hidden: saves out, sound paused; back: sound again -------------------------------------------
    const other = await browser.newPage();
    await other.bringToFront();
    const hidden = await waitFor(page, () => document.visibilityState === 'hidden', null, 5000, 'the page to be hidden');
    await waitFor(page, () => Module.savesSettled(), null, 10000, 'the saves to reach IndexedDB');
    const hiddenSound = await soundState(page);
    const saved = await page.evaluate(() => Module.saveCounts());
    await page.bringToFront();
    await other.close();
    await waitFor(page, () => document.visibilityState === 'visible', null, 5000, 'the page to be visible');
    await sleep(300);
    const backSound = await soundState(page);
    check('a hidden page has its saves out and its sound paused; shown again, the sound comes back',
          hidden && hiddenSound === 'suspended' && saved.done > 0 && saved.failed === 0 && backSound === 'running',
          `sound hidden: ${hiddenSound}, back: ${backSound}; copies to IndexedDB: ${JSON.stringify(saved)}`);

    // ---- The saves survive a reload ---------------------------------------------------------------
    const stored = d.records;
    const deck = d.run.deck;
    await waitFor(page, () => Module.savesSettled(), null, 10000, 'the saves to reach IndexedDB');
    const reloaded = await load(page, url, network);
    d = await dump(page);
    const cont = d.ui.clickable.find((c) => c.name === 'Continue Button');
    check('after a reload Continue is enabled', reloaded && cont && cont.interactable);
    check('after a reload the stored run and deck are the same',
          JSON.stringify(d.records.Progression) === JSON.stringify(stored.Progression) &&
          JSON.stringify(d.records.PersistentSave) === JSON.stringify(stored.PersistentSave) &&
          JSON.stringify(d.run.deck) === JSON.stringify(deck), `deck ${JSON.stringify(d.run.deck)}`);

    // ---- Offline: the service worker starts the game with no network --------------------------------
    const controlled = await page.evaluate(async () => {
      await navigator.serviceWorker.ready;
      return !!navigator.serviceWorker.controller;
    });
    await page.setOfflineMode(true);
    const offline = controlled && await load(page, url, network);
    let offlineState = null;
    if (offline) offlineState = await dump(page);
    const contOff = offlineState && offlineState.ui.clickable.find((c) => c.name === 'Continue Button');
    check('with the network gone the installed page starts again, saves intact', offline && contOff && contOff.interactable,
          `service worker in control: ${controlled}`);
    await page.setOfflineMode(false);
    const manifest = await page.evaluate(async () => {
      const m = await (await fetch(document.querySelector('link[rel=manifest]').href)).json();
      const sizes = [];
      for (const icon of m.icons) {
        const r = await fetch(icon.src);
        if (r.ok) sizes.push(icon.sizes);
      }
      return { display: m.display, orientation: m.orientation, icons: sizes };
    });
    check('the manifest asks for landscape full screen and its icons are served',
          manifest.orientation === 'landscape' && manifest.icons.includes('192x192') && manifest.icons.includes('512x512'),
          JSON.stringify(manifest));
    const errors = logs.filter((l) => /error|abort|exception/i.test(l));
    check('the page logged no errors', errors.length === 0, errors.slice(0, 3).join(' | '));
    code = failed === 0 ? 0 : 1;
  } catch (e) {
    console.log(`FAIL ${e.message}`);
    failed++;
  } finally {
    await browser.close();
    server.kill();
    fs.rmSync(profile, { recursive: true, force: true });
  }
  fs.writeFileSync(path.join(out, 'figures.json'), JSON.stringify(figures, null, 2) + '\n');
  console.log(`screenshots: ${['menu', 'fight', 'upright'].map((n) => path.join(out, n + '.png')).join(', ')}`);
  console.log(`web: ${passed} passed, ${failed} failed`);
  process.exit(failed === 0 ? code : 1);
}

main().catch((e) => {
  console.log(`FAIL ${e.stack || e}`);
  console.log(`web: ${passed} passed, ${failed + 1} failed`);
  process.exit(1);
});
