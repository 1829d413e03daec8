// The client's settings as korva-lsp takes them, end to end: the built
// server, started as the extension starts it, with the initialization
// options and configuration changes the extension sends, on a screen in a
// temporary folder; and the preview's request, whose page is korvaview's.
'use strict';

const {test} = require('node:test');
const assert = require('node:assert');
const fs = require('fs');
const os = require('os');
const path = require('path');
const {execFileSync} = require('child_process');
const support = require('./support');
const {serverSettings} = require('../server_settings');
const {LspSession} = require('./lsp_session');

const server = support.programFromEnvironment('KORVA_LSP_PATH');
const korvaview = support.programFromEnvironment('KORVAVIEW_PATH');
if (!server) {
  process.stdout.write('skipped: no KORVA_LSP_PATH\n');
  process.exit(support.kSkipped);
}

// A screen with an unknown keyword at line 0, character 11, a box-drawing
// character (CP437 0xCD, which the editor shows as U+2550) and an include.
const kScreen = '[CLS]Hello [USRNAME]!\r\n\u2550\u2550 [RED][INCLUDE news.src]\r\n';
const kNews = 'News of the day\r\n';
const kUnknownAt = {
  line: 0,
  character: 11
};

function cp437(text) { return Buffer.from(text.replace(/\u2550/g, '\xcd'), 'latin1'); }

// A folder holding the screen and its include as saved.
function boardFolder(screen) {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'korva-lsp-client-'));
  fs.writeFileSync(path.join(folder, 'WELCOME.SRC'), cp437(screen));
  fs.writeFileSync(path.join(folder, 'news.src'), kNews);
  return folder;
}

function section(values) {
  return {get: (name, fallback) => (name in values ? values[name] : fallback)};
}

// A session initialized as the extension initializes one, with the screen
// open.
async function openScreen(folder, values) {
  const session = new LspSession(server, folder);
  const initialized = await session.request('initialize', {
    processId: process.pid,
    rootUri: null,
    capabilities: {},
    initializationOptions: serverSettings(section(values)),
  });
  assert.ok(initialized.result && initialized.result.capabilities, JSON.stringify(initialized));
  session.notify('initialized', {});
  const uri = `file://${path.join(folder, 'WELCOME.SRC')}`;
  session.notify(
      'textDocument/didOpen',
      {textDocument: {uri, languageId: 'korva', version: 1, text: kScreen}});
  return {session, uri};
}

const unknownKeyword = (params) =>
    params.diagnostics.filter((diagnostic) => diagnostic.code === 'unknown-keyword');

test('the warnings follow the settings the extension sends at the start', async () => {
  const cases = [
    {values: {}, severity: 2},
    {values: {errors: ['unknown-keyword']}, severity: 1},
    {values: {werror: true}, severity: 1},
    {values: {disabled: ['unknown-keyword']}, severity: null},
  ];
  for (const {values, severity} of cases) {
    const folder = boardFolder(kScreen);
    const {session, uri} = await openScreen(folder, values);
    try {
      const published =
          await session.waitFor('textDocument/publishDiagnostics', (p) => p.uri === uri);
      const found = unknownKeyword(published);
      const what = `${JSON.stringify(values)}: ${JSON.stringify(published.diagnostics)}`;
      if (severity === null) {
        assert.deepStrictEqual(found, [], what);
      } else {
        assert.strictEqual(found.length, 1, what);
        assert.deepStrictEqual(found[0].range.start, kUnknownAt, what);
        assert.strictEqual(found[0].severity, severity, what);
      }
      assert.strictEqual(await session.close(), 0);
    } finally {
      session.kill();
      fs.rmSync(folder, {recursive: true, force: true});
    }
  }
});

test(
    'a change of the settings, as the extension sends it, counts from the next check', async () => {
      const folder = boardFolder(kScreen);
      const {session, uri} = await openScreen(folder, {});
      try {
        await session.waitFor('textDocument/publishDiagnostics', (p) => p.uri === uri);
        // VS Code sends the whole section, the client's own setting too.
        const korva = serverSettings(section({errors: ['unknown-keyword']})).korva;
        session.notify(
            'workspace/didChangeConfiguration',
            {settings: {korva: {...korva, server: {path: server}}}});
        session.notify(
            'textDocument/didChange',
            {textDocument: {uri, version: 2}, contentChanges: [{text: kScreen}]});
        const published = await session.waitFor(
            'textDocument/publishDiagnostics',
            (p) => p.uri === uri && unknownKeyword(p).some((d) => d.severity === 1));
        assert.deepStrictEqual(unknownKeyword(published)[0].range.start, kUnknownAt);
        assert.strictEqual(await session.close(), 0);
      } finally {
        session.kill();
        fs.rmSync(folder, {recursive: true, force: true});
      }
    });

test(
    'the preview is korvaview\'s page of the unsaved text',
    {skip: !korvaview && 'no KORVAVIEW_PATH'}, async (t) => {
      const folder = boardFolder(kScreen);
      const {session, uri} = await openScreen(folder, {});
      const edited = kScreen.replace('Hello', 'Goodbye');
      const saved = boardFolder(edited);
      try {
        session.notify(
            'textDocument/didChange',
            {textDocument: {uri, version: 2}, contentChanges: [{text: edited}]});
        const answer =
            await session.request('korva/preview', {textDocument: {uri}, format: 'html'});
        if (answer.error && answer.error.code === -32601) {
          t.skip('korva-lsp has no preview request');
        } else {
          assert.ok(answer.result, JSON.stringify(answer.error));
          assert.strictEqual(answer.result.format, 'html');
          const page = execFileSync(
              korvaview, ['--source', '--html', 'WELCOME.SRC'],
              {cwd: saved, encoding: 'utf8', maxBuffer: 64 << 20});
          assert.ok(
              answer.result.html === page, 'the preview is not korvaview\'s page of the text');
          assert.match(answer.result.html, /Goodbye/);
        }
        assert.strictEqual(await session.close(), 0);
      } finally {
        session.kill();
        fs.rmSync(folder, {recursive: true, force: true});
        fs.rmSync(saved, {recursive: true, force: true});
      }
    });
