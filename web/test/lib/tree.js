'use strict';
// Reads the scene tree text that dump() returns (the same text as the native --dump-tree):
//   scene NAME
//     Name [off] #tag (x,y WxH) "label text"
//   kept across loads
//     ...
// Two spaces a level; a label's text may run over several lines. Every node gets the path the
// page's rect()/text()/active() take: names joined with '/', NAME[i] for the i-th of its name.

const LINE = /^( *)(.*?)( \[off\])?( #\S+)? \((-?\d+),(-?\d+) (\d+)x(\d+)\)(?: "(.*))?$/s;

function parseDump(text) {
  const lines = text.split('\n');
  const sections = [];
  let section = null;
  const stack = []; // [depth, node]
  for (let i = 0; i < lines.length; i++) {
    let line = lines[i];
    if (line === '') continue;
    if (line.startsWith('scene ') || line === 'kept across loads') {
      section = { title: line, children: [], path: '' };
      sections.push(section);
      stack.length = 0;
      continue;
    }
    // A label's text ends with a quote; a text with line breaks continues on the next lines.
    let m = line.match(LINE);
    if (m && m[9] !== undefined) {
      while (!line.endsWith('"') && i + 1 < lines.length) line += '\n' + lines[++i];
      m = line.match(LINE);
    }
    if (!m || !section) throw new Error(`unreadable tree line ${i + 1}: ${JSON.stringify(lines[i])}`);
    const depth = m[1].length / 2;
    const node = {
      name: m[2],
      active: !m[3],
      tag: m[4] ? m[4].slice(2) : '',
      rect: { x: +m[5], y: +m[6], width: +m[7], height: +m[8] },
      text: m[9] !== undefined ? m[9].slice(0, -1) : null,
      children: [],
      parent: null,
    };
    while (stack.length && stack[stack.length - 1][0] >= depth) stack.pop();
    const parent = stack.length ? stack[stack.length - 1][1] : section;
    node.index = parent.children.filter((c) => c.name === node.name).length;
    node.parent = parent;
    node.activeInTree = node.active && (parent.activeInTree ?? true);
    parent.children.push(node);
    stack.push([depth, node]);
  }
  for (const s of sections) setPaths(s);
  return sections;
}

// A name shared by siblings gets its index ([0] too), as the game's own scripts write them.
function setPaths(parent) {
  for (const c of parent.children) {
    const shared = parent.children.some((o) => o !== c && o.name === c.name);
    c.path = (parent.path ? parent.path + '/' : '') + c.name + (shared ? `[${c.index}]` : '');
    setPaths(c);
  }
}

function* walk(node) {
  for (const c of node.children) {
    yield c;
    yield* walk(c);
  }
}

// The first node (depth first) whose path ends with `suffix` (a whole path part or more).
function findBySuffix(sections, suffix) {
  for (const s of sections) {
    for (const n of walk(s)) {
      if (n.path === suffix || n.path.endsWith('/' + suffix)) return n;
    }
  }
  return null;
}

function findByPath(sections, path) {
  const norm = (p) => p.replace(/\[0\]/g, '');
  for (const s of sections) {
    for (const n of walk(s)) if (norm(n.path) === norm(path)) return n;
  }
  return null;
}

function child(node, name, index = 0) {
  return node.children.filter((c) => c.name === name)[index] || null;
}

module.exports = { parseDump, walk, findBySuffix, findByPath, child };
