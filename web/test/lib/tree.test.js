'use strict';
const test = require('node:test');
const assert = require('node:assert');
const { parseDump, findByPath } = require('./tree');
const { findTrace, wordList } = require('./scenarios');

const DUMP = [
  'scene Main',
  '  GameController #GameController (350,804 79x79)',
  '  Canvas (0,0 780x1688)',
  '    Row(Clone) (0,0 10x10)',
  '      Key (0,0 10x10) "一"',
  '    Row(Clone) [off] (0,0 10x10)',
  '      Key (0,0 10x10) "馬"',
  '    Message (0,0 10x10) "第一行',
  '第二行"',
  '    Empty (0,0 10x10) ""',
  'kept across loads',
  '  AdsOverlay (0,0 780x1688)',
  '    FullScreen [off] (0,0 780x1688)',
  '',
].join('\n');

test('a dumped tree gives each object the path the page takes, its text and whether it shows', () => {
  const tree = parseDump(DUMP);
  assert.deepStrictEqual(tree.map((s) => s.title), ['scene Main', 'kept across loads']);
  const cases = [
    { path: 'GameController', text: null, shown: true, tag: 'GameController' },
    { path: 'Canvas/Row(Clone)[0]/Key', text: '一', shown: true },
    { path: 'Canvas/Row(Clone)[1]/Key', text: '馬', shown: false },
    { path: 'Canvas/Message', text: '第一行\n第二行', shown: true },
    { path: 'Canvas/Empty', text: '', shown: true },
    { path: 'AdsOverlay/FullScreen', text: null, shown: false },
  ];
  for (const c of cases) {
    const n = findByPath(tree, c.path);
    assert.ok(n, `${c.path} not found`);
    assert.strictEqual(n.path, c.path);
    assert.strictEqual(n.text, c.text, `${c.path}: text`);
    assert.strictEqual(n.activeInTree, c.shown, `${c.path}: shown`);
    if (c.tag) assert.strictEqual(n.tag, c.tag);
  }
  assert.strictEqual(findByPath(tree, 'Canvas/Row(Clone)/Key').text, '一', 'no index is the first');
  assert.strictEqual(findByPath(tree, 'Canvas/Row(Clone)[2]'), null);
  assert.throws(() => parseDump('scene X\n  broken line\n'), /unreadable tree line 2/);
});

test('the word list reads its words from the rows, split at the spaces, found when every face shows', () => {
  const tile = (letter, face) => [
    '          tile_placement_template(Clone) (0,0 87x87)',
    '            WordLetterTile(Clone) (0,0 87x87)',
    `              Face${face ? '' : ' [off]'} (0,0 87x87)`,
    `                Letter (0,0 87x87) "${letter}"`,
  ];
  const lines = [
    'scene tilefind', '  Canvas (0,0 1x1)', '    GameScreen (0,0 1x1)', '      SafeArea (0,0 1x1)',
    '        BoardContainer (0,0 1x1)', '          WordList (0,0 1x1)',
    '            tile_row_template [off] (0,0 1x1)',
    '            tile_row_template(Clone) (0,0 716x87)',
    ...tile('香', true).map((l) => '    ' + l), ...tile('蕉', true).map((l) => '    ' + l),
    '              word_space_tempalte(Clone) (0,0 11x0)',
    ...tile('蘋', false).map((l) => '    ' + l), ...tile('果', true).map((l) => '    ' + l),
    '            tile_row_template(Clone) (0,0 716x87)',
    ...tile('西', false).map((l) => '    ' + l), ...tile('瓜', false).map((l) => '    ' + l),
  ];
  const words = wordList(parseDump(lines.join('\n')));
  assert.deepStrictEqual(words, [
    { text: '香蕉', found: true }, { text: '蘋果', found: false }, { text: '西瓜', found: false },
  ]);
});

test('a word is traced only along neighbouring tiles of a row or a column, in reading order', () => {
  // Page coordinates (y down), tiles 100 apart:
  //   果 .
  //   蘋 蕉
  //   西 瓜 香
  const tile = (letter, col, row) => ({ path: letter, letter, x: 50 + col * 100, y: 50 + row * 100, size: 98 });
  const tiles = [tile('果', 0, 0), tile('蘋', 0, 1), tile('蕉', 1, 1), tile('西', 0, 2), tile('瓜', 1, 2), tile('香', 2, 2)];
  const cases = [
    { word: '西瓜', trace: ['西', '瓜'] },
    { word: '瓜西', trace: ['瓜', '西'] },
    { word: '蘋果', trace: ['蘋', '果'] },
    { word: '西蘋果', trace: ['西', '蘋', '果'] },
    { word: '香蕉', trace: null }, // diagonal neighbours
    { word: '西香', trace: null }, // same row, not neighbours
    { word: '果西', trace: null },
  ];
  for (const c of cases) {
    const run = findTrace(tiles, c.word);
    assert.deepStrictEqual(run && run.map((t) => t.path), c.trace, c.word);
  }
});
