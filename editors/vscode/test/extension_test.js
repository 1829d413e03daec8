// The client's glue: what it starts korva-lsp with, the command, the files
// it hands back to plain text, and a restart on a new server path; with
// fakes of the vscode module and of vscode-languageclient.
'use strict';

const {test} = require('node:test');
const assert = require('node:assert');
const Module = require('module');

// The fakes, made again for each activation.
function fakes(settings = {}, {startFails = false} = {}) {
  const world = {clients: [], commands: new Map(), languages: [], errors: [], listeners: {}};
  const on = (name) => (callback) => {
    (world.listeners[name] = world.listeners[name] || []).push(callback);
    return {dispose() {}};
  };
  world.vscode = {
    ViewColumn: {Beside: -2},
    window: {
      activeTextEditor: null,
      showErrorMessage: (text) => world.errors.push(text),
      showInformationMessage: () => {},
      createWebviewPanel: () => ({webview: {html: ''}, onDidDispose() {}, reveal() {}}),
    },
    workspace: {
      textDocuments: [],
      getConfiguration: () =>
          ({get: (name, fallback) => (name in settings ? settings[name] : fallback)}),
      onDidOpenTextDocument: on('open'),
      onDidChangeTextDocument: on('change'),
      onDidSaveTextDocument: on('save'),
      onDidChangeConfiguration: on('configuration'),
    },
    languages:
        {setTextDocumentLanguage: (document, id) => world.languages.push([document.name, id])},
    commands: {registerCommand: (name, callback) => world.commands.set(name, callback)},
  };
  class LanguageClient {
    constructor(id, name, server, options) {
      Object.assign(this, {id, name, server, options, started: 0, stopped: 0, requests: []});
      world.clients.push(this);
    }
    start() {
      ++this.started;
      return startFails ? Promise.reject(new Error('spawn korva-lsp ENOENT')) : Promise.resolve();
    }
    stop() {
      ++this.stopped;
      return Promise.resolve();
    }
    sendRequest(method, params) {
      this.requests.push({method, params});
      return Promise.resolve({format: 'html', html: '<html><head></head><body></body></html>'});
    }
  }
  world.client = {LanguageClient, TransportKind: {stdio: 0}};
  return world;
}

// extension.js, loaded afresh with `world`'s fakes in place of VS Code's.
function activate(world) {
  const load = Module._load;
  Module._load = function(request, ...rest) {
    if (request === 'vscode') return world.vscode;
    if (request === 'vscode-languageclient/node') return world.client;
    return load.call(this, request, ...rest);
  };
  try {
    const path = require.resolve('../extension');
    delete require.cache[path];
    const extension = require(path);
    const context = {subscriptions: []};
    extension.activate(context);
    return extension;
  } finally {
    Module._load = load;
  }
}

const settle = () => new Promise((resolve) => setImmediate(resolve));
const document = (name, text, languageId = 'korva') => ({
  name,
  languageId,
  getText: () => text,
  uri: {path: `/bbs/${name}`, toString: () => `file:///bbs/${name}`}
});

test('the server is started over stdio for screens, with the settings', () => {
  const world = fakes({werror: true, disabled: ['long-line'], compileFolder: '/srv/bbs'});
  activate(world);
  assert.strictEqual(world.clients.length, 1);
  const [client] = world.clients;
  assert.deepStrictEqual(client.server, {command: 'korva-lsp', transport: 0});
  assert.deepStrictEqual(client.options.documentSelector, [{language: 'korva'}]);
  assert.deepStrictEqual(client.options.synchronize, {configurationSection: 'korva'});
  assert.deepStrictEqual(client.options.initializationOptions, {
    korva:
        {werror: true, errors: [], disabled: ['long-line'], ansi: true, compileFolder: '/srv/bbs'},
  });
  assert.strictEqual(client.started, 1);
});

test('the preview asks the server for the active screen', async () => {
  const world = fakes();
  activate(world);
  world.vscode.window.activeTextEditor = {document: document('MENU.SRC', '[CLS]')};
  world.commands.get('korva.showPreview')();
  await settle();
  assert.deepStrictEqual(world.clients[0].requests, [
    {
      method: 'korva/preview',
      params: {textDocument: {uri: 'file:///bbs/MENU.SRC'}, format: 'html'}
    },
  ]);
});

test('a .src file that shows no keyword is handed back to plain text', () => {
  const world = fakes();
  world.vscode.workspace.textDocuments = [document('OPEN.SRC', 'mov ax, [bx]\r\n')];
  activate(world);
  for (const callback of world.listeners.open) {
    callback(document('WELCOME.SRC', '[CLS][USERNAME]\r\n'));
    callback(document('RESOURCE.SRC', 'BEGIN\r\nEND\r\n'));
    callback(document('NOTES.TXT', 'no keyword', 'plaintext'));
  }
  assert.deepStrictEqual(
      world.languages, [['OPEN.SRC', 'plaintext'], ['RESOURCE.SRC', 'plaintext']]);
});

test('a new server path starts the server again; other settings do not', async () => {
  const world = fakes({'server.path': '/opt/korva-lsp'});
  activate(world);
  const changed = (section) => world.listeners.configuration.forEach(
      (callback) => callback({affectsConfiguration: (name) => name === section}));
  changed('korva.werror');
  await settle();
  assert.strictEqual(world.clients.length, 1);
  changed('korva.server.path');
  await settle();
  assert.strictEqual(world.clients[0].stopped, 1);
  assert.strictEqual(world.clients.length, 2);
  assert.strictEqual(world.clients[1].server.command, '/opt/korva-lsp');
  assert.strictEqual(world.clients[1].started, 1);
});

test('a server that cannot start is named, with the setting to change', async () => {
  const world = fakes({}, {startFails: true});
  activate(world);
  await settle();
  assert.strictEqual(world.errors.length, 1);
  assert.match(world.errors[0], /cannot start korva-lsp .*korva\.server\.path/);
});
