#!/usr/bin/env node
// Writes the TextMate grammar of screen sources from the keywords by class,
// the "CLASS KEYWORD" lines that build/tests/keyword_classes prints:
//   build/tests/keyword_classes | node scripts/make-grammar.js > syntaxes/korva.tmLanguage.json
// The test of the grammar makes it again from the same lines and compares,
// so that the lists cannot drift from the compiler's keywords.
'use strict';

// The scope of each class's tokens, brackets included.
const kClassScopes = {
  action: 'keyword.control.action.korva',
  field: 'variable.other.field.korva',
  cursor: 'keyword.other.cursor.korva',
  colour: 'constant.other.colour.korva',
  include: 'keyword.control.include.korva',
};

// A token is what stands between the last "[" before the first "]" and that
// "]", so it holds neither bracket: left to right, the first match of a
// bracket pair in a line is the compiler's token, and nested brackets come
// out from the inside as the compiler takes them.
const kByte = '[^\\[\\]]';
// A byte before the argument part, which begins at the first "(".
const kHead = '[^\\[\\](]';
// The argument part as the compiler reads it: "(", the first argument up to
// a ")" or ",", that ")", and after a "," the second up to and with its ")".
// Possessive, as the compiler's scan does not go back.
const kArguments = '\\([^,)\\[\\]]*+\\)?+(?:,[^)\\[\\]]*+\\)?+)?+';
// The compiler takes an argument part only where the token holds a ")".
const kHasClose = '(?=' + kByte + '*\\))';

// A token whose name is looked up before its first space must have at
// least nine bytes once its argument part is taken out (one of eight bytes
// or fewer is looked up whole). Looked ahead from the token's first byte:
// nine bytes before any "(", or nine in all where the "(" takes no argument
// part (no ")"), or nine around the argument part.
function longTokenAhead() {
  const around = [];
  for (let before = 8; before >= 0; --before) {
    around.push(`${kHead}{${before}}${kArguments}${kByte}{${9 - before}}`);
  }
  return `(?=${kHead}{9}|(?!${kByte}*\\))${kByte}{9}|${kHasClose}(?:${around.join('|')}))`;
}

// Longest first, so that a name is not cut short by another it begins
// with; the token's end decides in any case.
function alternation(names) {
  const sorted = [...names].sort((a, b) => b.length - a.length || a.localeCompare(b));
  return `(?i:${sorted.join('|')})`;
}

function tokenPatterns(keywordClass, names) {
  const scope = kClassScopes[keywordClass];
  const name = alternation(names);
  const args = `((?:${kHasClose}${kArguments})?)`;
  const open = {name: 'punctuation.definition.keyword.begin.korva'};
  const close = {name: 'punctuation.definition.keyword.end.korva'};
  const argumentScope = {name: 'meta.arguments.korva', patterns: [{include: '#arguments'}]};
  // The name itself takes no scope of its own, so that a theme shows it in
  // its class's colour.
  // What follows the name of a long token is no part of the keyword; the
  // include's is the file's name, then text the compiler passes over.
  const rest = keywordClass === 'include' ?
      {
        regex: '( +)([^ \\[\\]]*)([^\\[\\]]*)',
        captures:
            {5: {name: 'string.unquoted.filename.korva'}, 6: {name: 'comment.other.ignored.korva'}},
        close: 7,
      } :
      {regex: '( [^\\[\\]]*)', captures: {4: {name: 'comment.other.ignored.korva'}}, close: 5};
  return [
    {
      name: scope,
      match: `(\\[)(${name})${args}(\\])`,
      captures: {1: open, 3: argumentScope, 4: close},
    },
    {
      name: scope,
      match: `(\\[)${longTokenAhead()}(${name})${args}${rest.regex}(\\])`,
      captures: {
        1: open,
        3: argumentScope,
        ...rest.captures,
        [rest.close]: close,
      },
    },
  ];
}

// The grammar of the keywords given by class, {action: [...], ...}.
function makeGrammar(keywordsByClass) {
  const repository = {};
  const patterns = [];
  for (const keywordClass of Object.keys(kClassScopes)) {
    const names = keywordsByClass[keywordClass] || [];
    if (names.length === 0) continue;
    repository[keywordClass] = {patterns: tokenPatterns(keywordClass, names)};
    patterns.push({include: `#${keywordClass}`});
  }
  repository.arguments = {
    patterns: [
      {name: 'constant.numeric.korva', match: '[0-9]+'},
      {name: 'punctuation.definition.arguments.begin.korva', match: '\\('},
      {name: 'punctuation.definition.arguments.end.korva', match: '\\)'},
      {name: 'punctuation.separator.arguments.korva', match: ','},
    ],
  };
  // Bracketed letters that are no keyword stay as text, which is seldom
  // what was meant.
  repository.unknown = {name: 'invalid.illegal.unknown.korva', match: '\\[[A-Za-z]+\\]'};
  patterns.push({include: '#unknown'});
  return {
    $schema: 'https://raw.githubusercontent.com/martinring/tmlanguage/master/tmlanguage.json',
    name: 'Korva source',
    scopeName: 'source.korva',
    comment: 'Made by scripts/make-grammar.js from the keywords by class; do not edit.',
    patterns,
    repository,
  };
}

// The keywords by class of "CLASS KEYWORD" lines; null when a line is no
// such line or names a class the grammar does not know.
function readKeywordClasses(text) {
  const byClass = {};
  for (const line of text.split('\n')) {
    if (line === '') continue;
    const m = /^([a-z]+) ([A-Z0-9]+)$/.exec(line);
    if (!m || !(m[1] in kClassScopes)) return null;
    (byClass[m[1]] = byClass[m[1]] || []).push(m[2]);
  }
  return byClass;
}

// The grammar file's text.
function grammarText(keywordsByClass) {
  return JSON.stringify(makeGrammar(keywordsByClass), null, 2) + '\n';
}

module.exports = {
  kClassScopes,
  makeGrammar,
  readKeywordClasses,
  grammarText
};

if (require.main === module) {
  const input = require('fs').readFileSync(0, 'utf8');
  const byClass = readKeywordClasses(input);
  if (!byClass) {
    process.stderr.write('make-grammar: the input is not "CLASS KEYWORD" lines\n');
    process.exit(1);
  }
  process.stdout.write(grammarText(byClass));
}
