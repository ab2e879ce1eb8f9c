'use strict';
// Drives the game page through what it offers tests (window.idiomArcade) for reading, and through
// real browser input events for playing: touches sent with the DevTools protocol, keys through
// Playwright's keyboard. Every failure names the path and what was seen, so a failed run says
// what a player would have been stuck on.

class ArcadePage {
  constructor(page, cdp, { log = () => {}, timeoutMs = 20000 } = {}) {
    this.page = page;
    this.cdp = cdp;
    this.log = log;
    this.timeoutMs = timeoutMs;
    this.nextTouchId = 1;
  }

  static async open(context, url, options = {}) {
    const page = await context.newPage();
    const cdp = await context.newCDPSession(page);
    const arcade = new ArcadePage(page, cdp, options);
    arcade.collectConsole();
    await page.goto(url, { waitUntil: 'load' });
    await arcade.waitReady();
    return arcade;
  }

  // The page's console errors and uncaught exceptions, kept for failure messages.
  collectConsole() {
    this.consoleLines = [];
    this.page.on('console', (msg) => {
      if (msg.type() === 'error' || msg.type() === 'warning') {
        this.consoleLines.push(`${msg.type()}: ${msg.text()}`);
        if (this.consoleLines.length > 200) this.consoleLines.shift();
      }
    });
    this.page.on('pageerror', (err) => this.consoleLines.push(`pageerror: ${err.message}`));
  }

  // The page's last errors and the program's warnings and errors (its log goes to the console,
  // every line tagged with its level).
  consoleTail(n = 20) {
    return this.consoleLines.filter((l) => /^(error|pageerror):|\[(warning|error)\]/.test(l)).slice(-n).join('\n');
  }

  async call(name, ...args) {
    return this.page.evaluate(([fn, a]) => {
      const api = window.idiomArcade;
      if (!api || typeof api[fn] !== 'function') throw new Error(`window.idiomArcade.${fn} is not a function`);
      return api[fn](...a);
    }, [name, args]);
  }

  async waitReady() {
    const started = Date.now();
    try {
      await this.page.waitForFunction(() => window.idiomArcade && window.idiomArcade.ready, null,
        { timeout: this.timeoutMs * 3 });
      await this.page.evaluate(() => window.idiomArcade.ready.then(() => true));
    } catch (err) {
      throw new Error(`the page never became ready (window.idiomArcade.ready): ${err.message}\n` +
        `page console:\n${this.consoleTail()}`);
    }
    this.readyMs = Date.now() - started;
  }

  scene() { return this.call('scene'); }
  rect(path) { return this.call('rect', path); }
  text(path) { return this.call('text', path); }
  active(path) { return this.call('active', path); }
  dump() { return this.call('dump'); }
  frames() { return this.call('frames'); }
  async saved() {
    return this.page.evaluate(() => Promise.resolve(window.idiomArcade.saved()).then(() => true));
  }

  // Polls `probe` (an async function) until it returns a truthy value; fails with `what` and the
  // last value seen.
  async waitFor(what, probe, timeoutMs = this.timeoutMs) {
    const deadline = Date.now() + timeoutMs;
    let last;
    for (;;) {
      last = await probe();
      if (last) return last;
      if (Date.now() > deadline) {
        throw new Error(`timed out after ${timeoutMs / 1000} s waiting for ${what} (last seen: ${JSON.stringify(last)}); scene "${await this.scene().catch(() => '?')}"`);
      }
      await this.page.waitForTimeout(50);
    }
  }

  // Lets the game step at least `n` frames. On a still screen the page steps only when something
  // is due (a few times a second), so this is for "a frame or two", not for a length of time.
  async stepFrames(n) {
    const start = await this.frames();
    await this.waitFor(`${n} frames to pass`, async () => (await this.frames()) >= start + n);
  }

  // Lets `seconds` of game time pass (the page steps by the real clock), then a frame more.
  async settle(seconds) {
    await this.page.waitForTimeout(seconds * 1000);
    await this.stepFrames(1);
  }

  async waitScene(name, timeoutMs) {
    await this.waitFor(`scene "${name}"`, async () => (await this.scene()) === name, timeoutMs);
    await this.stepFrames(2);
  }

  async waitActive(path, timeoutMs) {
    await this.waitFor(`${path} to be active`, async () => (await this.active(path)) === true, timeoutMs);
  }

  async waitText(path, expected, timeoutMs) {
    let seen;
    await this.waitFor(`${path} to read "${expected}"`, async () => {
      seen = await this.text(path);
      return seen === expected;
    }, timeoutMs).catch((err) => { throw new Error(`${err.message}; text(${path}) = ${JSON.stringify(seen)}`); });
  }

  // The centre of a live object, in CSS pixels; fails when the path names nothing or it is off.
  async centre(path) {
    const r = await this.rect(path);
    if (!r) throw new Error(`rect(${path}) is null: no object there (scene "${await this.scene()}")`);
    if (!(await this.active(path))) throw new Error(`${path} is not active (scene "${await this.scene()}")`);
    if (!(r.width > 0 && r.height > 0)) throw new Error(`${path} has an empty rectangle ${JSON.stringify(r)}`);
    return { x: r.x + r.width / 2, y: r.y + r.height / 2, rect: r };
  }

  async touch(type, points) {
    await this.cdp.send('Input.dispatchTouchEvent', {
      type,
      touchPoints: points.map((p) => ({ x: p.x, y: p.y, id: p.id, radiusX: 4, radiusY: 4, force: 1 })),
    });
  }

  // A finger down on the object's centre, held for the frame that sees it, and lifted.
  async tap(path) {
    const c = await this.centre(path);
    await this.tapAt(c.x, c.y);
    return c;
  }

  async tapAt(x, y) {
    const id = this.nextTouchId++;
    await this.touch('touchStart', [{ x, y, id }]);
    await this.stepFrames(1);
    await this.touch('touchEnd', []);
    await this.stepFrames(3);
  }

  // A finger pressed on the first object and dragged through the centres of the others in small
  // steps (a frame or more each), then lifted on the last.
  async trace(paths, { stepsBetween = 6 } = {}) {
    const points = [];
    for (const p of paths) points.push(await this.centre(p));
    const id = this.nextTouchId++;
    await this.touch('touchStart', [{ x: points[0].x, y: points[0].y, id }]);
    await this.stepFrames(2);
    for (let i = 1; i < points.length; i++) {
      const a = points[i - 1];
      const b = points[i];
      for (let s = 1; s <= stepsBetween; s++) {
        const t = s / stepsBetween;
        await this.touch('touchMove', [{ x: a.x + (b.x - a.x) * t, y: a.y + (b.y - a.y) * t, id }]);
        await this.stepFrames(1);
      }
    }
    await this.stepFrames(2);
    await this.touch('touchEnd', []);
    await this.stepFrames(3);
  }

  async screenshot(file) {
    await this.stepFrames(3);
    return this.page.screenshot({ path: file, type: 'png', scale: 'device', animations: 'allow' });
  }
}

module.exports = { ArcadePage };
