'use strict';
// The games played the way a player on a phone plays them: taps, the crossword's on-screen
// keyboard, and a finger traced over the word-grid board. Each scenario gets a fresh browser
// profile (so a first-run question may appear) and throws on the first thing that is not as a
// player would see it.
const { walk, findByPath, child } = require('./tree');

const MAIN = 'Canvas/Screens/Screen_main/screen_content';
const SECTIONS = 'Canvas/Screens/Screen_sections/screen_content/SectionsScroll/Viewport/Content/SectionUI(Clone)[0]/Page/CrosswordPage(Clone)';
const GAME = 'Canvas/Screens/Screen_game/screen_content';
const GRID_CELL = (i) => `${GAME}/GridFrame/Grid/GridCell(Clone)[${i}]`;
const KEY_ROWS = `${GAME}/Keyboard/Rows`;

// The first puzzle of the first section: across 1 starts at the grid's third cell and reads
// 一馬當先 (its clue: 帶頭衝在最前面，領先眾人).
const FIRST_PUZZLE = { button: `${SECTIONS}/CrosswordButton(Clone)[0]`, firstCell: 2, word: '一馬當先' };

function expectEqual(what, actual, expected) {
  if (actual !== expected) throw new Error(`${what}: expected ${JSON.stringify(expected)}, found ${JSON.stringify(actual)}`);
}

async function openFirstPuzzle(player) {
  const arcade = player.arcade;
  await player.waitActive(`${MAIN}/PlayButton`);
  await player.tap(`${MAIN}/PlayButton`);
  await player.waitActive(FIRST_PUZZLE.button);
  await player.settle(0.6);
  await player.tap(FIRST_PUZZLE.button);
  await player.waitActive(GRID_CELL(FIRST_PUZZLE.firstCell));
  await player.closeHouseAd();
  await player.settle(0.6);
}

async function cellTexts(arcade, first, count) {
  const out = [];
  for (let i = 0; i < count; i++) out.push(await arcade.text(`${GRID_CELL(first + i)}/Character`));
  return out;
}

// The on-screen keyboard's key that shows `ch` (its path), read from the live tree.
async function keyFor(player, ch) {
  const rows = await player.node(KEY_ROWS);
  if (!rows || !rows.activeInTree) throw new Error(`the on-screen keyboard (${KEY_ROWS}) is not on screen`);
  const seen = [];
  for (const n of walk(rows)) {
    if (n.name !== 'CharacterKey(Clone)' || !n.activeInTree) continue;
    const label = child(n, 'Text');
    seen.push(label?.text);
    if (label && label.text === ch) return n.path;
  }
  throw new Error(`no key ${ch} on the on-screen keyboard (its keys: ${seen.join(' ')})`);
}

// Crossword: into the first puzzle, a cell tapped, a word typed on the game's own keyboard; the
// letters are in the grid, are stored, and are there again after a reload.
async function crossword(player, { reload }) {
  const arcade = player.arcade;
  expectEqual('the scene the page starts on', await arcade.scene(), 'Main');
  await player.settle(0.5);
  await player.shot('crossword');

  await openFirstPuzzle(player);
  await player.tap(GRID_CELL(FIRST_PUZZLE.firstCell));
  await player.waitActive(`${GAME}/Keyboard`);
  await player.settle(0.5);
  const word = [...FIRST_PUZZLE.word];
  for (const ch of word) await player.tap(await keyFor(player, ch));
  await arcade.waitFor(`${FIRST_PUZZLE.word} in the grid`, async () =>
    (await cellTexts(arcade, FIRST_PUZZLE.firstCell, word.length)).join('') === FIRST_PUZZLE.word)
    .catch(async (err) => {
      throw new Error(`${err.message}; the cells read ${JSON.stringify(await cellTexts(arcade, FIRST_PUZZLE.firstCell, word.length))}`);
    });
  await player.shot('crossword-keyboard');

  // Stored in the browser, then the page loaded anew.
  await arcade.saved();
  await reload();
  expectEqual('the scene after the reload', await arcade.scene(), 'Main');
  await openFirstPuzzle(player);
  const after = await cellTexts(arcade, FIRST_PUZZLE.firstCell, word.length);
  expectEqual('the typed word after a reload', after.join(''), FIRST_PUZZLE.word);
}

const START_MENU = 'Canvas/SafeArea';
const PAIRS = 'Canvas/Pairs';

// Start menu (from the crossword's 成語小遊戲) -> 近義成語 -> stage 1, whose first level is played
// by tapping each card and then its partner. A second-column card's Text2 names its partner's
// text, so the pairs come from the live tree.
async function matching(player) {
  const arcade = player.arcade;
  await player.waitActive(`${MAIN}/ScrambleButton`);
  await player.tap(`${MAIN}/ScrambleButton`);
  await player.waitScene('Tebo_StartMenu');
  await player.closeHouseAd();
  await player.waitText(`${START_MENU}/Title`, '成語闖天關');
  await player.shot('start-menu');

  await player.tap(`${START_MENU}/ButtonTextText`);
  await player.waitText(`${START_MENU}/Title`, '近義成語');
  await player.waitActive(`${START_MENU}/Stages/Button1`);
  await player.settle(0.6);
  await player.tap(`${START_MENU}/Stages/Button1`);
  await player.waitScene('Tebo_GameTextText');
  await player.closeHouseAd();
  await player.waitText(`${START_MENU}/LevelText`, '關卡 1');
  await player.settle(0.5);
  await player.shot('matching');

  const tree = await player.tree();
  const first = findByPath(tree, `${PAIRS}/FirstGroup`);
  const second = findByPath(tree, `${PAIRS}/SecondGroup`);
  const cards = (group) => group.children.filter((c) => c.name === 'Card(Clone)' && c.activeInTree);
  const lefts = cards(first);
  const rights = cards(second);
  if (lefts.length === 0) throw new Error('no cards in the first column');
  if (lefts.length !== rights.length) throw new Error(`${lefts.length} cards in the first column, ${rights.length} in the second`);
  let score = Number(await arcade.text(`${START_MENU}/ScoreText`));
  for (const left of lefts) {
    const text = child(left, 'Text').text;
    const partner = rights.find((r) => child(r, 'Text2')?.text === text);
    if (!partner) throw new Error(`no partner for ${text} in the second column`);
    await player.tap(left.path);
    await player.tap(partner.path);
    score += 70;
    await player.waitText(`${START_MENU}/ScoreText`, String(score));
  }
  await player.waitText(`${START_MENU}/LevelText`, '關卡 2');
}

const TF = 'Canvas/GameScreen/SafeArea';
const TF_TILES = `${TF}/BoardContainer/Grid/grid_container`;
const TF_WORDS = `${TF}/BoardContainer/WordList`;

// The level's words from its word list: the letter tiles of each row, split at the word spaces;
// a word is found when its letters' faces show.
function wordList(tree) {
  const list = findByPath(tree, TF_WORDS);
  if (!list) throw new Error(`no word list at ${TF_WORDS}`);
  const words = [];
  for (const row of list.children) {
    if (row.name !== 'tile_row_template(Clone)' || !row.activeInTree) continue;
    let current = null;
    for (const part of row.children) {
      if (!part.activeInTree) continue;
      if (part.name === 'word_space_tempalte(Clone)') { current = null; continue; }
      if (part.name !== 'tile_placement_template(Clone)') continue;
      const face = [...walk(part)].find((n) => n.name === 'Face');
      const letter = face && child(face, 'Letter');
      if (!current) { current = { text: '', faces: [] }; words.push(current); }
      current.text += letter ? letter.text : '?';
      current.faces.push(face);
    }
  }
  return words.map((w) => ({ text: w.text, found: w.faces.every((f) => f && f.activeInTree) }));
}

// Board tiles with a letter, and their places on the page.
async function boardTiles(arcade, tree) {
  const container = findByPath(tree, TF_TILES);
  if (!container) throw new Error(`no board at ${TF_TILES}`);
  const tiles = [];
  for (const t of container.children) {
    if (t.name !== 'GridLetterTile(Clone)' || !t.activeInTree) continue;
    const letter = [...walk(t)].find((n) => n.name === 'Letter');
    if (!letter || !letter.text) continue;
    const r = await arcade.rect(t.path);
    if (!r) continue;
    tiles.push({ path: t.path, letter: letter.text, x: r.x + r.width / 2, y: r.y + r.height / 2, size: Math.min(r.width, r.height) });
  }
  return tiles;
}

// Tiles that spell `word` in a straight line of neighbours (along a row or a column, either way).
function findTrace(tiles, word) {
  const letters = [...word];
  const at = (x, y, ch, size) => tiles.find((t) => t.letter === ch && Math.abs(t.x - x) < size * 0.3 && Math.abs(t.y - y) < size * 0.3);
  for (const start of tiles.filter((t) => t.letter === letters[0])) {
    for (const [dx, dy] of [[1, 0], [-1, 0], [0, 1], [0, -1]]) {
      const run = [start];
      for (let k = 1; k < letters.length; k++) {
        const next = at(start.x + dx * k * start.size, start.y + dy * k * start.size, letters[k], start.size);
        if (!next) break;
        run.push(next);
      }
      if (run.length === letters.length) return run;
    }
  }
  return null;
}

// The word-grid game from the crossword's 連字找詞: its first level, every word traced with a
// finger until the level-complete panel shows.
async function wordGrid(player) {
  const arcade = player.arcade;
  await player.waitActive(`${MAIN}/WordGridButton`);
  await player.tap(`${MAIN}/WordGridButton`);
  await player.waitScene('tilefind');
  await player.settle(1);
  await player.tapIfActive('Canvas/ConsentPopup/Box/NonPersonalizedButton');
  await player.closeHouseAd();
  await player.waitText('Canvas/MainScreen/SafeArea/PlayButton/Text', '關卡 1');
  await player.settle(0.5);
  await player.tap('Canvas/MainScreen/SafeArea/PlayButton');
  await player.waitText(`${TF}/TopBar/LevelNumber/Text`, '關卡 1');
  await player.settle(1);
  await player.shot('word-grid');

  let tree = await player.tree();
  const words = wordList(tree);
  if (words.length === 0) throw new Error('the level has no words in its word list');
  for (let round = 0; round < words.length; round++) {
    const open = wordList(tree).filter((w) => !w.found);
    if (open.length === 0) break;
    const tiles = await boardTiles(arcade, tree);
    let traced = null;
    for (const w of open) {
      const run = findTrace(tiles, w.text);
      if (run) { traced = { word: w.text, run }; break; }
    }
    if (!traced) {
      throw new Error(`no word of ${open.map((w) => w.text).join(', ')} lies in a straight line on the board: ${tiles.map((t) => t.letter).join('')}`);
    }
    await player.trace(traced.run.map((t) => t.path));
    await arcade.waitFor(`${traced.word} to be found`, async () => {
      tree = await player.tree();
      return wordList(tree).find((w) => w.text === traced.word)?.found;
    });
    // Tiles above the traced ones fall; let them land before reading their places.
    await player.settle(1.2);
    tree = await player.tree();
  }
  await player.waitActive('Canvas/LevelComplete/Panel');
}

module.exports = { crossword, matching, wordGrid, findTrace, wordList };
