'use strict';
// A player on the page: every action is done in the browser through ArcadePage and written down
// as a line of the native program's script language, so the desktop program can be brought to
// the same screen for a screenshot of its own.
const fs = require('node:fs');
const path = require('node:path');
const { parseDump, walk, findByPath } = require('./tree');

class Player {
  constructor(arcade, { shotsDir, log }) {
    this.arcade = arcade;
    this.shotsDir = shotsDir;
    this.log = log;
    this.script = ['frames 2'];
    this.shots = [];
  }

  async tree() {
    return parseDump(await this.arcade.dump());
  }

  async node(pathName) {
    return findByPath(await this.tree(), pathName);
  }

  // The stand-in ads layer shows house ads at moments of its own choosing (its fill is random
  // in the browser): a player closes one and goes on. The desktop run has its own ads, so this
  // tap is not written into its script.
  async closeHouseAd() {
    const arcade = this.arcade;
    if ((await arcade.active('AdsOverlay/FullScreen')) !== true) return;
    this.log('  (closing a house ad)');
    await arcade.waitActive('AdsOverlay/FullScreen/Panel/Close', 15000);
    await arcade.tap('AdsOverlay/FullScreen/Panel/Close');
    await arcade.waitFor('the house ad to close', async () => (await arcade.active('AdsOverlay/FullScreen')) !== true);
    await arcade.settle(0.5);
  }

  async tap(pathName) {
    await this.closeHouseAd();
    await this.arcade.tap(pathName);
    this.script.push(`tap ${quote(pathName)}`);
  }

  // Lets animations end: `seconds` of frames in the browser and in the desktop script.
  async settle(seconds) {
    await this.arcade.settle(seconds);
    this.script.push(`wait ${seconds}`);
  }

  async trace(paths) {
    await this.closeHouseAd();
    await this.arcade.trace(paths);
    this.script.push(`press ${quote(paths[0])}`);
    for (const p of paths.slice(1)) this.script.push(`drag ${quote(p)}`);
    this.script.push('release');
  }

  // Taps the object when it is on screen now (a first-run question, a house ad).
  async tapIfActive(pathName) {
    if ((await this.arcade.active(pathName)) === true) {
      await this.tap(pathName);
      return true;
    }
    return false;
  }

  // Waits in the browser for what a player waits to see, and writes down as long a wait for the
  // desktop script (at least half a second: a screen's fade or a scene load).
  async until(waitInBrowser) {
    const start = Date.now();
    await waitInBrowser();
    const seconds = (Date.now() - start) / 1000;
    this.script.push(`wait ${Math.max(0.5, Math.ceil(seconds * 10) / 10)}`);
  }

  waitActive(pathName, timeoutMs) { return this.until(() => this.arcade.waitActive(pathName, timeoutMs)); }
  waitText(pathName, text, timeoutMs) { return this.until(() => this.arcade.waitText(pathName, text, timeoutMs)); }
  waitScene(name, timeoutMs) { return this.until(() => this.arcade.waitScene(name, timeoutMs)); }

  // A screenshot of the page now (web-NAME.png), and the desktop script that reaches the same
  // screen.
  async shot(name) {
    await this.closeHouseAd();
    await this.settle(1);
    await this.closeHouseAd();
    const file = path.join(this.shotsDir, `web-${name}.png`);
    await this.arcade.screenshot(file);
    this.shots.push({ name, file, script: [...this.script], scene: await this.arcade.scene() });
    this.log(`  screenshot ${file}`);
  }
}

function quote(p) {
  return /\s/.test(p) ? `"${p}"` : p;
}

module.exports = { Player, walk };
