// The extension's manifest: valid, naming files that exist, with the
// settings the client reads; and the client's pieces that need no VS Code:
// the settings it sends and which .src files it takes for screens.
'use strict';

const {test} = require('node:test');
const assert = require('node:assert');
const fs = require('fs');
const path = require('path');
const support = require('./support');
const {serverSettings, serverCommand} = require('../server_settings');
const {grammarKeywords, keywordTest, looksLikeScreenSource} = require('../screen_source');

const manifest = JSON.parse(fs.readFileSync(path.join(support.kRoot, 'package.json'), 'utf8'));
const contributes = manifest.contributes;

function readJson(relative) {
  return JSON.parse(fs.readFileSync(path.join(support.kRoot, relative), 'utf8'));
}

test('the manifest names files that exist, and they parse', () => {
  for (const key of ['name', 'publisher', 'version', 'main'])
    assert.strictEqual(typeof manifest[key], 'string', key);
  assert.match(manifest.engines.vscode, /^\^1\.\d+\.\d+$/);
  assert.ok(fs.existsSync(path.join(support.kRoot, manifest.main)), manifest.main);
  const [language] = contributes.languages;
  assert.strictEqual(language.id, 'korva');
  assert.deepStrictEqual(language.extensions, ['.src']);
  const configuration = readJson(language.configuration);
  assert.deepStrictEqual(configuration.brackets, [['[', ']'], ['(', ')']]);
  assert.strictEqual(configuration.comments, undefined, 'the format has no comments');
  const [grammar] = contributes.grammars;
  assert.strictEqual(grammar.language, 'korva');
  assert.strictEqual(readJson(grammar.path).scopeName, grammar.scopeName);
  // Every module the client requires of its own is there.
  for (const file of ['extension.js', 'preview.js', 'server_settings.js', 'screen_source.js']) {
    const text = fs.readFileSync(path.join(support.kRoot, file), 'utf8');
    for (const m of text.matchAll(/require\('(\.[^']+)'\)/g)) {
      assert.ok(fs.existsSync(path.join(support.kRoot, `${m[1]}.js`)), `${file} requires ${m[1]}`);
    }
  }
});

test('screens are read and written as DOS wrote them', () => {
  assert.deepStrictEqual(contributes.configurationDefaults['[korva]'], {
    'files.encoding': 'cp437',
    'files.eol': '\r\n',
    'files.autoGuessEncoding': false,
  });
});

test('the settings, their types and defaults', () => {
  const properties = contributes.configuration.properties;
  const expected = {
    'korva.server.path': ['string', 'korva-lsp'],
    'korva.werror': ['boolean', false],
    'korva.errors': ['array', []],
    'korva.disabled': ['array', []],
    'korva.ansi': ['boolean', true],
    'korva.compileFolder': ['string', ''],
  };
  assert.deepStrictEqual(Object.keys(properties).sort(), Object.keys(expected).sort());
  for (const [name, [type, value]] of Object.entries(expected)) {
    assert.strictEqual(properties[name].type, type, name);
    assert.deepStrictEqual(properties[name].default, value, name);
  }
});

test('the commands the manifest names are the ones the client registers', () => {
  const registered = new Set();
  for (const file of ['extension.js', 'preview.js']) {
    const text = fs.readFileSync(path.join(support.kRoot, file), 'utf8');
    for (const m of text.matchAll(/registerCommand\(\s*'([^']+)'/g)) registered.add(m[1]);
  }
  assert.deepStrictEqual(contributes.commands.map((command) => command.command), [...registered]);
  for (const item of [...contributes.menus['editor/title'], ...contributes.menus.commandPalette]) {
    assert.ok(registered.has(item.command), item.command);
  }
});

// A settings section as vscode.workspace.getConfiguration gives it.
function section(values) {
  return {get: (name, fallback) => (name in values ? values[name] : fallback)};
}

test('the settings as the server takes them', () => {
  // A setting of the wrong type keeps its default, as the server would.
  const cases = [
    {
      values: {},
      settings: {werror: false, errors: [], disabled: [], ansi: true, compileFolder: ''},
      command: 'korva-lsp',
    },
    {
      values: {
        werror: true,
        errors: ['include', 7],
        disabled: ['long-line'],
        ansi: false,
        compileFolder: '/srv/bbs',
        'server.path': ' /opt/korva/bin/korva-lsp ',
      },
      settings: {
        werror: true,
        errors: ['include'],
        disabled: ['long-line'],
        ansi: false,
        compileFolder: '/srv/bbs'
      },
      command: '/opt/korva/bin/korva-lsp',
    },
    {
      values: {werror: 'yes', errors: 'include', ansi: 0, compileFolder: null, 'server.path': ''},
      settings: {werror: false, errors: [], disabled: [], ansi: true, compileFolder: ''},
      command: 'korva-lsp',
    },
  ];
  for (const {values, settings, command} of cases) {
    assert.deepStrictEqual(
        serverSettings(section(values)), {korva: settings}, JSON.stringify(values));
    assert.strictEqual(serverCommand(section(values)), command, JSON.stringify(values));
  }
});

test('which .src files are screens', () => {
  const keywords = grammarKeywords();
  assert.strictEqual(keywords.length, 89);
  const isScreen = keywordTest(keywords);
  const cases = [
    {text: '[CLS][HIGH][WHITE] Welcome, [USERNAME]!\r\n', screen: true},
    {text: 'Plain news\r\nfrom the sysop, [gotoxy(5,10)]here\r\n', screen: true},
    {text: '[include news.src]\r\n', screen: true},
    {text: '', screen: true},
    {text: '#include <stdio.h>\nint main(void) { return a[0]; }\n', screen: false},
    {
      text: 'IDD_ABOUT DIALOG 0, 0, 186, 95\r\nBEGIN\r\n  DEFPUSHBUTTON "OK", IDOK\r\nEND\r\n',
      screen: false
    },
    {text: '[Q] quits\r\n', screen: false},
    {text: 'x\r\n'.repeat(50) + '[CLS]\r\n', screen: false},
  ];
  for (const {text, screen} of cases)
    assert.strictEqual(looksLikeScreenSource(text, isScreen), screen, text);
  // The manifest's first-line test, which VS Code reads as a JavaScript
  // expression, finds a screen that begins as most do.
  const firstLine = new RegExp(contributes.languages[0].firstLine);
  assert.ok(firstLine.test('[CLS][RED]Hello'));
  assert.ok(firstLine.test('[home]'));
  assert.ok(!firstLine.test('int a[CLS_SIZE];'));
});
