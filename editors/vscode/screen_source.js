// Whether a document named .src is a screen source: other programs use the
// name too (resource scripts, assembly), so a .src file is taken for one
// only when a bracket keyword shows in its first lines, as the editors'
// other file-type checks do.
'use strict';

const fs = require('fs');
const path = require('path');

const kLinesLooked = 50;

// The keywords as the grammar lists them, from its (?i:...) groups.
function grammarKeywords(grammarPath = path.join(__dirname, 'syntaxes', 'korva.tmLanguage.json')) {
  const grammar = JSON.parse(fs.readFileSync(grammarPath, 'utf8'));
  const names = new Set();
  for (const entry of Object.values(grammar.repository)) {
    for (const pattern of entry.patterns || []) {
      for (const m of (pattern.match || '').matchAll(/\(\?i:([A-Z0-9|]+)\)/g)) {
        for (const name of m[1].split('|')) names.add(name);
      }
    }
  }
  return [...names];
}

// A test of a line for a keyword in brackets, in any case, as the compiler
// reads it: the name, then the end, its arguments or a space.
function keywordTest(names) {
  const sorted = [...names].sort((a, b) => b.length - a.length);
  return new RegExp(`\\[(?:${sorted.join('|')})[\\]( ]`, 'i');
}

// True when one of the first lines of `text` holds a bracket keyword, or
// the text is empty (a new screen).
function looksLikeScreenSource(text, test) {
  if (text.trim() === '') return true;
  const lines = text.split(/\r\n|\r|\n/, kLinesLooked);
  return lines.some((line) => test.test(line));
}

module.exports = {
  kLinesLooked,
  grammarKeywords,
  keywordTest,
  looksLikeScreenSource
};
