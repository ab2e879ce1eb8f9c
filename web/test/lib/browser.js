'use strict';
// Starts the machine's Chromium (Debian's `chromium`, or $CHROMIUM) headless with a fresh empty
// profile and connects Playwright to it over the DevTools protocol. Anything that keeps the
// browser from starting is a BrowserUnavailable error, which the runner reports as a skip.
const { spawn } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');

class BrowserUnavailable extends Error {}

function isExecutable(file) {
  try {
    fs.accessSync(file, fs.constants.X_OK);
    return fs.statSync(file).isFile();
  } catch {
    return false;
  }
}

// $CHROMIUM when set (it must then be usable), else the first chromium on PATH.
function findChromium(env = process.env) {
  if (env.CHROMIUM) {
    if (!isExecutable(env.CHROMIUM)) throw new BrowserUnavailable(`$CHROMIUM (${env.CHROMIUM}) is not an executable file`);
    return env.CHROMIUM;
  }
  for (const dir of (env.PATH || '').split(path.delimiter)) {
    for (const name of ['chromium', 'chromium-browser']) {
      const file = path.join(dir || '.', name);
      if (isExecutable(file)) return file;
    }
  }
  throw new BrowserUnavailable('no chromium on PATH and $CHROMIUM is not set (Debian package: chromium)');
}

function chromiumArgs(userDataDir) {
  const args = [
    '--headless',
    '--disable-gpu',
    '--disable-quic',
    '--no-first-run',
    '--no-default-browser-check',
    '--disable-background-networking',
    '--disable-component-update',
    '--disable-sync',
    '--disable-dev-shm-usage',
    `--user-data-dir=${userDataDir}`,
    '--remote-debugging-address=127.0.0.1',
    '--remote-debugging-port=0',
  ];
  // Chromium's sandbox refuses to run as root; only then go without it.
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  args.push('about:blank');
  return args;
}

// Launches Chromium and waits for its DevTools endpoint. Resolves to
// { browser, executable, version, close() } where `browser` is Playwright's Browser.
async function launchBrowser({ timeoutMs = 30000, log = () => {} } = {}) {
  let playwright;
  try {
    playwright = require('playwright-core');
  } catch (err) {
    throw new Error(`playwright-core is not installed (run npm ci in web/test): ${err.message}`);
  }
  const executable = findChromium();
  const userDataDir = fs.mkdtempSync(path.join(os.tmpdir(), 'idiom-web-test-profile-'));
  const child = spawn(executable, chromiumArgs(userDataDir), { stdio: ['ignore', 'ignore', 'pipe'] });
  let stderr = '';
  let exited = null;
  // The browser's helper processes may still be writing into the profile for a while after the
  // main one has gone: try again for a few seconds.
  const cleanupProfile = async () => {
    for (let attempt = 0; ; attempt++) {
      try {
        fs.rmSync(userDataDir, { recursive: true, force: true });
        return;
      } catch (err) {
        if (attempt >= 40) {
          log(`could not remove the browser profile ${userDataDir}: ${err.message}`);
          return;
        }
        await new Promise((r) => setTimeout(r, 250));
      }
    }
  };

  const endpoint = await new Promise((resolve, reject) => {
    const timer = setTimeout(() => finish(new BrowserUnavailable(
      `chromium (${executable}) opened no DevTools endpoint within ${timeoutMs / 1000} s; its output:\n${stderr.slice(-2000)}`)), timeoutMs);
    function finish(err, value) {
      clearTimeout(timer);
      child.stderr.off('data', onData);
      child.off('exit', onExit);
      child.off('error', onError);
      if (err) reject(err); else resolve(value);
    }
    function onData(chunk) {
      stderr += chunk.toString();
      const m = stderr.match(/DevTools listening on (ws:\/\/\S+)/);
      if (m) finish(null, m[1]);
    }
    function onExit(code, signal) {
      exited = { code, signal };
      finish(new BrowserUnavailable(
        `chromium (${executable}) exited before it was ready (status ${code ?? signal}); its output:\n${stderr.slice(-2000)}`));
    }
    function onError(err) {
      finish(new BrowserUnavailable(`chromium (${executable}) could not be started: ${err.message}`));
    }
    child.stderr.on('data', onData);
    child.on('exit', onExit);
    child.on('error', onError);
  }).catch(async (err) => {
    if (exited === null) child.kill('SIGKILL');
    await cleanupProfile();
    throw err;
  });
  // Keep draining the browser's output so it never blocks on a full pipe; keep the tail for
  // failure messages.
  child.stderr.on('data', (chunk) => { stderr = (stderr + chunk.toString()).slice(-20000); });
  child.on('exit', (code, signal) => { exited = { code, signal }; });
  log(`chromium: ${executable} (DevTools at ${endpoint})`);

  let browser;
  try {
    browser = await playwright.chromium.connectOverCDP(endpoint, { timeout: timeoutMs });
  } catch (err) {
    child.kill('SIGKILL');
    await cleanupProfile();
    throw new BrowserUnavailable(`could not connect to chromium's DevTools endpoint: ${err.message}`);
  }

  const close = async () => {
    try { await browser.close(); } catch { /* the process is ended below anyway */ }
    if (exited === null) {
      child.kill('SIGTERM');
      await new Promise((r) => {
        const t = setTimeout(() => { if (exited === null) child.kill('SIGKILL'); r(); }, 5000);
        child.once('exit', () => { clearTimeout(t); r(); });
        if (exited !== null) { clearTimeout(t); r(); }
      });
    }
    await cleanupProfile();
  };
  return { browser, executable, version: browser.version(), stderr: () => stderr, close };
}

module.exports = { launchBrowser, findChromium, chromiumArgs, BrowserUnavailable };
