'use strict';
// Compares two screenshots of the same size: the mean absolute difference per colour channel
// (0-255, alpha ignored) and the share of pixels whose largest channel difference exceeds
// `pixelThreshold` (text drawn by another rasteriser moves a few pixels; a wrong screen moves
// whole panels).
const fs = require('node:fs');
const { PNG } = require('pngjs');

function readPng(file) {
  return PNG.sync.read(fs.readFileSync(file));
}

function compareImages(a, b, { pixelThreshold = 48, diffFile = null } = {}) {
  if (a.width !== b.width || a.height !== b.height) {
    throw new Error(`the images differ in size: ${a.width}x${a.height} and ${b.width}x${b.height}`);
  }
  const n = a.width * a.height;
  let sum = 0;
  let differing = 0;
  const diff = diffFile ? new PNG({ width: a.width, height: a.height }) : null;
  for (let i = 0; i < n; i++) {
    const o = i * 4;
    const dr = Math.abs(a.data[o] - b.data[o]);
    const dg = Math.abs(a.data[o + 1] - b.data[o + 1]);
    const db = Math.abs(a.data[o + 2] - b.data[o + 2]);
    sum += dr + dg + db;
    const big = Math.max(dr, dg, db) > pixelThreshold;
    if (big) differing++;
    if (diff) {
      // The first image faded, the pixels that differ in red.
      const grey = (a.data[o] + a.data[o + 1] + a.data[o + 2]) / 3;
      diff.data[o] = big ? 255 : 128 + grey / 4;
      diff.data[o + 1] = big ? 0 : 128 + grey / 4;
      diff.data[o + 2] = big ? 0 : 128 + grey / 4;
      diff.data[o + 3] = 255;
    }
  }
  if (diff) fs.writeFileSync(diffFile, PNG.sync.write(diff));
  return { meanAbs: sum / (n * 3), differingShare: differing / n };
}

module.exports = { readPng, compareImages };
