// The grammar gives each bracketed keyword its class's scope where the
// compiler reads a keyword, and none where it copies the token as text.
'use strict';

const {test, before} = require('node:test');
const assert = require('node:assert');
const fs = require('fs');
const os = require('os');
const path = require('path');
const {execFileSync} = require('child_process');
const support = require('./support');
const {kClassScopes, readKeywordClasses, grammarText} = require('../scripts/make-grammar');

support.needNodeModules(['vscode-textmate', 'vscode-oniguruma']);

const kClassScopeList = Object.values(kClassScopes);
const kUnknown = 'invalid.illegal.unknown.korva';

let grammar;
before(async () => {
  grammar = await support.loadGrammar();
});

// The class scope of a keyword token at `index` of `line`, or null.
function classScopeAt(line, index) {
  const scopes = grammar.scopesOfLine(line)[index] || [];
  return scopes.find((scope) => kClassScopeList.includes(scope)) || null;
}

// Each case: a line, the text whose first character is looked at (its
// first occurrence), and the scopes it must have;
// `none` for a place that has no scope of the grammar's but the source's.
const kPlaces = [
  // Each class, in either case, with the brackets inside the token.
  {line: '[CLS]', at: 'CLS', scopes: ['keyword.control.action.korva']},
  {
    line: '[cls]',
    at: '[',
    scopes: ['keyword.control.action.korva', 'punctuation.definition.keyword.begin.korva']
  },
  {
    line: '[Cls]',
    at: ']',
    scopes: ['keyword.control.action.korva', 'punctuation.definition.keyword.end.korva']
  },
  {line: 'Hello, [USERNAME]!', at: 'USERNAME', scopes: ['variable.other.field.korva']},
  {line: 'Hello, [USERNAME]!', at: 'Hello', none: true},
  {line: 'Hello, [USERNAME]!', at: '!', none: true},
  {line: '[TIME24]', at: '24', scopes: ['variable.other.field.korva']},
  {line: '[HIGHMESS]', at: 'MESS', scopes: ['variable.other.field.korva']},
  {line: '[HOME]', at: 'HOME', scopes: ['keyword.other.cursor.korva']},
  {line: '[ClrEol]', at: 'Clr', scopes: ['keyword.other.cursor.korva']},
  {line: '[RED][BLUEBK]', at: 'RED', scopes: ['constant.other.colour.korva']},
  {line: '[RED][BLUEBK]', at: 'BLUEBK', scopes: ['constant.other.colour.korva']},
  {line: '[HIGH]', at: 'HIGH', scopes: ['constant.other.colour.korva']},
  // Arguments, digits and the bytes the compiler drops alike.
  {line: '[GOTOXY(5,10)]', at: 'GOTOXY', scopes: ['keyword.other.cursor.korva']},
  {
    line: '[GOTOXY(5,10)]',
    at: '5',
    scopes: ['keyword.other.cursor.korva', 'meta.arguments.korva', 'constant.numeric.korva']
  },
  {
    line: '[GOTOXY(5,10)]',
    at: ',',
    scopes: ['meta.arguments.korva', 'punctuation.separator.arguments.korva']
  },
  {line: '[GOTOXY(5,10)]', at: '10', scopes: ['meta.arguments.korva', 'constant.numeric.korva']},
  {
    line: '[GOTOXY(5,10)]',
    at: '(',
    scopes: ['meta.arguments.korva', 'punctuation.definition.arguments.begin.korva']
  },
  {
    line: '[GOTOXY( 5, 10)]',
    at: ' 5',
    scopes: ['keyword.other.cursor.korva', 'meta.arguments.korva']
  },
  {line: '[up(3)]', at: '3', scopes: ['keyword.other.cursor.korva', 'constant.numeric.korva']},
  {line: '[RED(5)]', at: '5', scopes: ['constant.other.colour.korva', 'meta.arguments.korva']},
  {line: '[GOTOXY (5,10)]', at: 'GOTOXY', none: true},
  {line: '[UP(5]', at: 'UP', none: true},
  // The include and its file's name.
  {line: '[INCLUDE parts.src]', at: 'INCLUDE', scopes: ['keyword.control.include.korva']},
  {
    line: '[INCLUDE parts.src]',
    at: 'parts',
    scopes: ['keyword.control.include.korva', 'string.unquoted.filename.korva']
  },
  {line: '[include  menus/top.src]', at: 'menus', scopes: ['string.unquoted.filename.korva']},
  {
    line: '[INCLUDE a.src and more]',
    at: 'and',
    scopes: ['keyword.control.include.korva', 'comment.other.ignored.korva']
  },
  {line: '[INCLUDE]', at: 'INCLUDE', scopes: ['keyword.control.include.korva']},
  {line: '[INCLUDE ]', at: 'INCLUDE', none: true},
  // Only a token of more than eight bytes is looked up before its space.
  {line: '[CLS clears]', at: 'CLS', scopes: ['keyword.control.action.korva']},
  {
    line: '[CLS clears]',
    at: 'clears',
    scopes: ['keyword.control.action.korva', 'comment.other.ignored.korva']
  },
  {line: '[USERNAME now]', at: 'USERNAME', scopes: ['variable.other.field.korva']},
  {line: '[USERNAME (x)]', at: 'USERNAME', scopes: ['variable.other.field.korva']},
  {line: '[CLS here]', at: 'CLS', none: true},
  {line: '[CLS ]', at: 'CLS', none: true},
  {line: '[ USERNAME]', at: 'USERNAME', none: true},
  // Nested brackets come out from the inside, as the compiler takes them.
  {line: '[[CLS]]', at: '[', none: true},
  {line: '[[CLS]]', at: 'CLS', scopes: ['keyword.control.action.korva']},
  {line: '[Press [CLS] now]', at: 'Press', none: true},
  {line: '[Press [CLS] now]', at: 'now', none: true},
  // Letters in brackets that are no keyword, and other text that is none.
  {line: '[USRNAME]', at: 'USR', scopes: [kUnknown]},
  {line: '[USERNAMES]', at: 'USER', scopes: [kUnknown]},
  {line: 'Press [Q] to quit', at: 'Q', scopes: [kUnknown]},
  {line: 'Press [Q] to quit', at: 'to', none: true},
  {line: '[1-9]', at: '1', none: true},
  {line: '[]', at: '[', none: true},
  {line: 'a lone [ and ] stay', at: '[', none: true},
];

test('the scopes at chosen places', () => {
  for (const place of kPlaces) {
    const index = place.line.indexOf(place.at);
    assert.ok(index >= 0, `${place.at} is not in ${place.line}`);
    const scopes = grammar.scopesOfLine(place.line)[index] || [];
    const what =
        `${JSON.stringify(place.line)} at ${JSON.stringify(place.at)}: ${scopes.join(' ')}`;
    assert.strictEqual(scopes[0], 'source.korva', what);
    if (place.none) {
      assert.deepStrictEqual(scopes, ['source.korva'], what);
    } else {
      for (const scope of place.scopes) assert.ok(scopes.includes(scope), `${what} lacks ${scope}`);
    }
  }
});

const keywordLines = support.keywordClassesText();
const byClass = keywordLines && readKeywordClasses(keywordLines);

test(
    'the grammar file is the one made from the keywords by class',
    {skip: !keywordLines && 'no KORVA_KEYWORD_CLASSES'}, () => {
      assert.ok(byClass, 'keyword_classes printed lines that are not "CLASS KEYWORD"');
      const file =
          fs.readFileSync(path.join(support.kRoot, 'syntaxes', 'korva.tmLanguage.json'), 'utf8');
      assert.ok(
          file === grammarText(byClass),
          'syntaxes/korva.tmLanguage.json is not made from these keywords: ' +
              'build/tests/keyword_classes | node scripts/make-grammar.js > syntaxes/korva.tmLanguage.json');
    });

test(
    'every keyword, in any case, takes its class and no other',
    {skip: !keywordLines && 'no KORVA_KEYWORD_CLASSES'}, () => {
      let count = 0;
      for (const [keywordClass, names] of Object.entries(byClass)) {
        for (const name of names) {
          const mixed = name[0] + name.slice(1).toLowerCase();
          for (const spelling of [name, name.toLowerCase(), mixed]) {
            const line = `x[${spelling}]x`;
            for (const index of [1, 2, line.length - 2]) {
              assert.strictEqual(
                  classScopeAt(line, index), kClassScopes[keywordClass], `${line} at ${index}`);
            }
            assert.strictEqual(classScopeAt(line, 0), null, line);
          }
          ++count;
        }
      }
      assert.strictEqual(count, 89);
    });

// Tokens around each rule of the compiler's: case, the eight-byte rule, a
// space, arguments whole, cut, empty or dropped, and text after them.
function tokenVariants(name) {
  const pad = (text, size) => text + 'x'.repeat(Math.max(0, size - text.length));
  const variants = [name, name.toLowerCase(), ` ${name}`, `${name} `, `${name}S`, `${name}x y z`];
  for (const size of [7, 8, 9, 10]) {
    variants.push(
        pad(`${name} `, size), pad(`${name}(1) `, size + 3), pad(`${name} (1)`, size + 3));
    variants.push(pad(`${name} `, size) + '(12)', pad(`${name} `, size) + '(1');
  }
  for (const args
           of ['(1)', '(12,345)', '()', '(1', '(1,2', '( 5, 10)', '(1),2)', '(1)x', '(,)',
               '(1)(2)']) {
    variants.push(name + args, `${name} ${args}`, `${name}${args} and more`);
  }
  return variants;
}

const korva = support.programFromEnvironment('KORVA_PATH');

// The tokens, each a line of its own, that the grammar and the compiler
// read differently, and how many the compiler takes for keywords. A line
// that KORVA writes back as it is was text to it; one it changes held a
// keyword.
function compilerDisagreements(tokens) {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'korva-grammar-'));
  try {
    fs.writeFileSync(
        path.join(folder, 'TOKENS.SRC'), tokens.map((line) => line + '\r\n').join(''), 'latin1');
    execFileSync(korva, ['TOKENS.SRC', 'TOKENS.ANS', '/a', '/o'], {cwd: folder, stdio: 'ignore'});
    const written = fs.readFileSync(path.join(folder, 'TOKENS.ANS'), 'latin1').split('\r\n');
    assert.strictEqual(written.length, tokens.length + 1);
    const differ = [];
    let keywords = 0;
    tokens.forEach((line, i) => {
      const compiled = written[i] !== line;
      if (compiled) ++keywords;
      if (compiled !== (classScopeAt(line, 0) !== null)) {
        differ.push(`${JSON.stringify(line)}: compiler ${compiled ? 'keyword' : 'text'}`);
      }
    });
    return {differ, keywords};
  } finally {
    fs.rmSync(folder, {recursive: true, force: true});
  }
}

test(
    'a token is a keyword in the grammar where the compiler reads one',
    {skip: !(korva && keywordLines) && 'no KORVA_PATH or KORVA_KEYWORD_CLASSES'}, () => {
      const tokens = [];
      for (const names of Object.values(byClass)) {
        for (const name of names) tokens.push(...tokenVariants(name).map((t) => `[${t}]`));
      }
      const {differ, keywords} = compilerDisagreements(tokens);
      assert.deepStrictEqual(differ, [], `of ${tokens.length} tokens`);
      assert.ok(keywords > 0 && keywords < tokens.length);
    });

const unkorva = support.programFromEnvironment('UNKORVA_PATH');
const realArt = process.env.KORVA_REAL_ART_DIR && fs.existsSync(process.env.KORVA_REAL_ART_DIR) ?
    fs.readdirSync(process.env.KORVA_REAL_ART_DIR).filter((name) => !name.endsWith('.md')).sort() :
    [];
if (realArt.length === 0 && process.env.KORVA_REQUIRE_REAL_ART) {
  test('the real art is there', () => assert.fail(`no files in ${process.env.KORVA_REAL_ART_DIR}`));
}

// The tokens of a source as the compiler cuts them: the first "]" of a line
// and the last "[" before it, again and again, which is the first match of
// a bracket pair left to right; in the 255 bytes of each line it reads, up
// to a Ctrl-Z.
function sourceTokens(bytes) {
  const text = bytes.toString('latin1').split('\x1a')[0];
  const tokens = [];
  for (const line of text.split('\r')) {
    for (const m of line.slice(0, 255).matchAll(/\[[^\[\]]*\]/g)) tokens.push(m[0]);
  }
  return tokens;
}

test(
    'the tokens of the real art brought in are read as the compiler reads them',
    {skip: !(korva && unkorva && realArt.length > 0) && 'no real art, KORVA_PATH or UNKORVA_PATH'},
    () => {
      const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'korva-grammar-art-'));
      const tokens = new Set();
      try {
        realArt.forEach((name, i) => {
          // By a short name, as UNKORVA takes no name of more than 80
          // characters.
          fs.symlinkSync(
              path.join(process.env.KORVA_REAL_ART_DIR, name), path.join(folder, `${i}.ANS`));
          execFileSync(unkorva, [`${i}.ANS`, `${i}.SRC`], {cwd: folder, stdio: 'ignore'});
          // A bare LF is a byte of the compiler's line, but ends the
          // editor's, so a token across one is no token the editor shows.
          for (const token of sourceTokens(fs.readFileSync(path.join(folder, `${i}.SRC`)))) {
            if (!token.includes('\n')) tokens.add(token);
          }
        });
      } finally {
        fs.rmSync(folder, {recursive: true, force: true});
      }
      const {differ, keywords} = compilerDisagreements([...tokens]);
      assert.deepStrictEqual(differ, [], `of ${tokens.size} tokens`);
      assert.ok(keywords > 0, 'no keyword in the real art');
    });
