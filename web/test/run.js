#!/usr/bin/env node
'use strict';
// The browser test of the web build: serves the bundle folder, starts Chromium headless as a
// phone (390x844, touch), plays each game through real touch events, takes screenshots and
// compares them with the desktop program's frames of the same screens.
//
//   node run.js --site DIR [--native PROGRAM] [--out DIR] [--screenshots DIR]
//
// Exit status: 0 every check passed, 1 a check failed (the message says which and why),
// 2 bad arguments, 77 the browser could not start ("SKIPPED: ..."; CTest's SKIP_RETURN_CODE).
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { execFileSync } = require('node:child_process');
const { serveFolder } = require('./lib/server');
const { launchBrowser, BrowserUnavailable } = require('./lib/browser');
const { ArcadePage } = require('./lib/arcade');
const { Player } = require('./lib/player');
const scenarios = require('./lib/scenarios');
const { readPng, compareImages } = require('./lib/compare');

const SKIPPED = 77;
const PHONE = { width: 390, height: 844, deviceScaleFactor: 2 };
// A screenshot matches the desktop frame of the same screen when its mean absolute difference
// per channel stays under this (0-255). Both are seeded alike and laid out at the same density,
// so the same screen differs by text drawn with the browser's fonts and the clock: 1.3-2.6
// seen. Two different screens differ by 24 and more. The run prints both figures for every shot
// and fails when another screen's frame comes within the tolerance too.
const TOLERANCE_MEAN_ABS = 8;

function parseArgs(argv) {
  const opts = { site: null, native: null, out: null, screenshots: null };
  for (let i = 0; i < argv.length; i++) {
    const a = argv[i];
    const value = () => {
      if (i + 1 >= argv.length) usage(`${a} needs a value`);
      return argv[++i];
    };
    if (a === '--site') opts.site = value();
    else if (a === '--native') opts.native = value();
    else if (a === '--out') opts.out = value();
    else if (a === '--screenshots') opts.screenshots = value();
    else if (a === '--help' || a === '-h') usage();
    else usage(`unknown argument ${a}`);
  }
  if (!opts.site) usage('--site DIR is required');
  return opts;
}

function usage(error) {
  const text = 'usage: node run.js --site DIR [--native PROGRAM] [--out DIR] [--screenshots DIR]\n' +
    '  --site DIR         the web bundle folder (with index.html)\n' +
    '  --native PROGRAM   the desktop program, for the desktop frames the screenshots are compared with\n' +
    '  --out DIR          where screenshots, desktop frames and differences go (default: a temporary folder)\n' +
    '  --screenshots DIR  also copy the web-*.png screenshots there (docs/screenshots)\n';
  if (error) {
    process.stderr.write(`error: ${error}\n${text}`);
    process.exit(2);
  }
  process.stdout.write(text);
  process.exit(0);
}

const log = (line) => process.stdout.write(line + '\n');

async function main() {
  const opts = parseArgs(process.argv.slice(2));
  if (!fs.existsSync(path.join(opts.site, 'index.html'))) {
    throw new Error(`no index.html in the bundle folder ${opts.site} (build it with scripts/build_web.sh)`);
  }
  const out = opts.out || fs.mkdtempSync(path.join(os.tmpdir(), 'idiom-web-test-'));
  fs.mkdirSync(out, { recursive: true });

  const server = await serveFolder(opts.site);
  log(`serving ${opts.site} at ${server.url}`);
  let session;
  try {
    session = await launchBrowser({ log });
  } catch (err) {
    await server.close();
    if (err instanceof BrowserUnavailable) {
      log(`SKIPPED: the browser could not start: ${err.message}`);
      return SKIPPED;
    }
    throw err;
  }
  log(`browser: Chromium ${session.version}`);

  const results = [];
  const shots = [];
  const run = async (id, name, body) => {
    const started = Date.now();
    const context = await session.browser.newContext({
      viewport: { width: PHONE.width, height: PHONE.height },
      deviceScaleFactor: PHONE.deviceScaleFactor,
      isMobile: true,
      hasTouch: true,
    });
    let arcade;
    try {
      // Seeded as the desktop frames are (--seed 1), so both deal the same boards and cards.
      arcade = await ArcadePage.open(context, `${server.url}index.html?seed=1`, { log });
      log(`${name}: page ready after ${arcade.readyMs} ms`);
      const player = new Player(arcade, { shotsDir: out, log });
      arcade.player = player;
      await body(player, arcade);
      results.push({ name, ok: true });
      log(`ok ${name} (${((Date.now() - started) / 1000).toFixed(1)} s)`);
    } catch (err) {
      results.push({ name, ok: false });
      log(`FAILED ${name}: ${err.message}`);
      if (arcade) {
        const file = path.join(out, `failed-${id}.png`);
        await arcade.page.screenshot({ path: file }).catch(() => {});
        fs.writeFileSync(path.join(out, `failed-${id}.tree.txt`), await arcade.dump().catch((e) => String(e)));
        log(`  the page at the failure: ${file} (tree beside it)`);
        const tail = arcade.consoleTail();
        if (tail) log(`  page console:\n${tail.replace(/^/gm, '    ')}`);
      }
    } finally {
      if (arcade?.player) shots.push(...arcade.player.shots);
      await context.close().catch(() => {});
    }
  };

  try {
    await run('crossword', 'crossword: a word typed on the on-screen keyboard is kept across a reload', async (player, arcade) => {
      await scenarios.crossword(player, {
        reload: async () => {
          await arcade.page.reload({ waitUntil: 'load' });
          await arcade.waitReady();
        },
      });
    });
    await run('matching', 'matching: a level played by taps', (player) => scenarios.matching(player));
    await run('word-grid', 'word grid: words traced with a finger', (player) => scenarios.wordGrid(player));
  } finally {
    await session.close();
    await server.close();
  }

  // Every file the page asked for was in the bundle (the browser's own favicon request aside).
  const missing = server.requests.filter((r) => r.status !== 200 && !r.url.startsWith('/favicon.ico'));
  if (missing.length) {
    results.push({ name: 'every file the page asked for is in the bundle', ok: false });
    log(`FAILED every file the page asked for is in the bundle: ${missing.map((r) => `${r.method} ${r.url} -> ${r.status}`).join(', ')}`);
  } else {
    const files = new Set(server.requests.map((r) => r.url));
    results.push({ name: 'every file the page asked for is in the bundle', ok: true });
    log(`ok every file the page asked for is in the bundle (${[...files].sort().join(' ')})`);
  }

  if (opts.native) {
    compareWithDesktop(opts.native, shots, out, results);
  } else {
    log('(no --native program: screenshots not compared with desktop frames)');
  }

  if (opts.screenshots) {
    fs.mkdirSync(opts.screenshots, { recursive: true });
    for (const s of shots) fs.copyFileSync(s.file, path.join(opts.screenshots, path.basename(s.file)));
    log(`screenshots copied to ${opts.screenshots}`);
  }

  const failed = results.filter((r) => !r.ok).length;
  log(`web test: ${results.length - failed} passed, ${failed} failed`);
  return failed ? 1 : 0;
}

// Each screenshot against the desktop program's frame of the same screen, reached by the same
// taps (the native script the player wrote down), at the same size in pixels.
function compareWithDesktop(native, shots, out, results) {
  const frames = [];
  for (const s of shots) {
    const frame = path.join(out, `desktop-${s.name}.png`);
    const script = path.join(out, `desktop-${s.name}.txt`);
    fs.writeFileSync(script, [...s.script, `screenshot ${frame}`, 'quit', ''].join('\n'));
    const dataDir = fs.mkdtempSync(path.join(os.tmpdir(), 'idiom-web-test-desktop-'));
    try {
      execFileSync(native, ['--headless', '--scene', 'Main', '--seed', '1', '--data-dir', dataDir,
        '--size', `${PHONE.width * PHONE.deviceScaleFactor}x${PHONE.height * PHONE.deviceScaleFactor}`,
        // The page counts a CSS pixel as a phone's density-independent pixel (1/160 inch).
        '--dpi', `${160 * PHONE.deviceScaleFactor}`,
        '--script', script], { stdio: ['ignore', 'pipe', 'pipe'] });
      frames.push({ name: s.name, file: frame });
    } catch (err) {
      results.push({ name: `desktop frame ${s.name}`, ok: false });
      log(`FAILED desktop frame ${s.name}: ${native} --script ${script}: ${err.stderr?.toString().trim() || err.message}`);
    } finally {
      fs.rmSync(dataDir, { recursive: true, force: true });
    }
  }
  const images = new Map(frames.map((f) => [f.name, readPng(f.file)]));
  for (const s of shots) {
    const desktop = images.get(s.name);
    if (!desktop) continue;
    const name = `screenshot ${s.name} matches the desktop frame`;
    try {
      const web = readPng(s.file);
      const same = compareImages(web, desktop, { diffFile: path.join(out, `diff-${s.name}.png`) });
      // The same shot against the other screens' desktop frames: the nearest of them shows how
      // far apart two different screens are.
      let nearest = null;
      for (const [other, img] of images) {
        if (other === s.name) continue;
        const d = compareImages(web, img);
        if (!nearest || d.meanAbs < nearest.meanAbs) nearest = { name: other, ...d };
      }
      const figures = `mean difference ${same.meanAbs.toFixed(2)} per channel, ${(same.differingShare * 100).toFixed(1)}% of pixels differ` +
        (nearest ? `; nearest other screen (${nearest.name}): ${nearest.meanAbs.toFixed(2)}, ${(nearest.differingShare * 100).toFixed(1)}%` : '');
      if (same.meanAbs > TOLERANCE_MEAN_ABS) {
        throw new Error(`${figures}: over the tolerance ${TOLERANCE_MEAN_ABS} (see ${path.join(out, `diff-${s.name}.png`)})`);
      }
      if (nearest && nearest.meanAbs <= TOLERANCE_MEAN_ABS) {
        throw new Error(`${figures}: another screen is within the tolerance too, so the comparison tells nothing`);
      }
      results.push({ name, ok: true });
      log(`ok ${name} (${figures})`);
    } catch (err) {
      results.push({ name, ok: false });
      log(`FAILED ${name}: ${err.message}`);
    }
  }
}

main().then((code) => process.exit(code), (err) => {
  log(`FAILED: ${err.stack || err.message}`);
  log('web test: 0 passed, 1 failed');
  process.exit(1);
});
