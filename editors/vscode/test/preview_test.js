// The preview's debounce, its requests and answers, and its page's policy,
// with a fake vscode module and a clock the test moves.
'use strict';

const {test} = require('node:test');
const assert = require('node:assert');
const crypto = require('crypto');
const {kDelayMs, kRequest, contentSecurityPolicy, withPolicy, ScreenPreview, Previews} =
    require('../preview');

// Timers that run when the test says the time has come.
class FakeClock {
  constructor() {
    this.now = 0;
    this.timers = new Map();
    this.next = 1;
  }
  setTimeout(callback, ms) {
    const id = this.next++;
    this.timers.set(id, {at: this.now + ms, callback});
    return id;
  }
  clearTimeout(id) { this.timers.delete(id); }
  advance(ms) {
    this.now += ms;
    for (const [id, timer] of [...this.timers].sort((a, b) => a[1].at - b[1].at)) {
      if (timer.at <= this.now) {
        this.timers.delete(id);
        timer.callback();
      }
    }
  }
}

// Just what the preview uses of the vscode module.
function fakeVscode() {
  const listeners = {change: [], save: []};
  const panels = [];
  const commands = new Map();
  const vscode = {
    ViewColumn: {Beside: -2},
    window: {
      activeTextEditor: null,
      messages: [],
      showInformationMessage: (text) => vscode.window.messages.push(text),
      createWebviewPanel(viewType, title, showOptions, options) {
        const panel =
            {viewType, title, showOptions, options, webview: {html: ''}, revealed: 0, closers: []};
        panel.reveal = () => ++panel.revealed;
        panel.onDidDispose = (callback) => panel.closers.push(callback);
        panel.close = () => panel.closers.forEach((callback) => callback());
        panels.push(panel);
        return panel;
      },
    },
    workspace: {
      onDidChangeTextDocument: (callback) => listeners.change.push(callback),
      onDidSaveTextDocument: (callback) => listeners.save.push(callback),
    },
    commands: {registerCommand: (name, callback) => commands.set(name, callback)},
  };
  return {vscode, listeners, panels, commands};
}

function fakeDocument(name, languageId = 'korva') {
  const uri = {path: `/srv/bbs/${name}`, toString: () => `file:///srv/bbs/${name}`};
  return {uri, languageId};
}

// A server whose answers the test gives, in any order.
class FakeServer {
  constructor() { this.asked = []; }
  request(method, params) {
    return new Promise((resolve, reject) => this.asked.push({method, params, resolve, reject}));
  }
}

const kPage = (text) =>
    `<!DOCTYPE html>\n<html lang="en">\n<head>\n<meta charset="utf-8">\n<style>body{color:#ddd}</style>\n</head>\n<body>${
        text}</body>\n</html>\n`;

const settle = () => new Promise((resolve) => setImmediate(resolve));

// A preview of the screen `name`, with its fakes.
function previewOf(name) {
  const fakes = fakeVscode();
  const clock = new FakeClock();
  const server = new FakeServer();
  const preview =
      new ScreenPreview(fakes.vscode, (m, p) => server.request(m, p), fakeDocument(name), clock);
  return {...fakes, clock, server, preview};
}

test('typing asks for one page once the text has been still for the delay', async () => {
  const {vscode, panels, clock, server, preview} = previewOf('WELCOME.SRC');
  assert.strictEqual(panels.length, 1);
  assert.strictEqual(panels[0].showOptions.viewColumn, vscode.ViewColumn.Beside);
  assert.strictEqual(panels[0].showOptions.preserveFocus, true);
  assert.strictEqual(panels[0].options.enableScripts, false);

  for (let i = 0; i < 5; ++i) {
    preview.changed();
    clock.advance(kDelayMs - 1);
  }
  await settle();
  assert.strictEqual(server.asked.length, 0, 'asked while the sysop was still typing');
  clock.advance(1);
  await settle();
  assert.strictEqual(server.asked.length, 1);
  assert.strictEqual(server.asked[0].method, kRequest);
  assert.deepStrictEqual(
      server.asked[0].params, {textDocument: {uri: 'file:///srv/bbs/WELCOME.SRC'}, format: 'html'});
  server.asked[0].resolve({format: 'html', html: kPage('one')});
  await settle();
  assert.match(panels[0].webview.html, /<body>one<\/body>/);
  assert.strictEqual(panels[0].title, 'Preview WELCOME.SRC');
});

test('an answer that a later request overtook is dropped', async () => {
  const {panels, server, preview} = previewOf('A.SRC');
  const first = preview.refresh();
  const second = preview.refresh();
  await settle();
  server.asked[1].resolve({format: 'html', html: kPage('new')});
  await second;
  server.asked[0].resolve({format: 'html', html: kPage('old')});
  await first;
  assert.match(panels[0].webview.html, /<body>new<\/body>/);
});

test('a failed request keeps the last page and says so in the title', async () => {
  const cases = [
    {answer: (asked) => asked.reject(new Error('document not open')), says: 'document not open'},
    {answer: (asked) => asked.resolve(null), says: 'korva-lsp gave no page'},
    {
      answer: (asked) => asked.resolve({format: 'png', png: 'iVBOR'}),
      says: 'korva-lsp gave no page'
    },
  ];
  for (const {answer, says} of cases) {
    const {panels, server, preview} = previewOf('B.SRC');
    // Before any page: a page that says why.
    let done = preview.refresh();
    await settle();
    answer(server.asked[0]);
    await done;
    assert.match(panels[0].webview.html, new RegExp(`No preview: ${says}`), says);
    assert.match(panels[0].webview.html, /Content-Security-Policy/);
    // After one: the page stays.
    done = preview.refresh();
    await settle();
    server.asked[1].resolve({format: 'html', html: kPage('shown')});
    await done;
    done = preview.refresh();
    await settle();
    answer(server.asked[2]);
    await done;
    assert.match(panels[0].webview.html, /<body>shown<\/body>/, says);
    assert.strictEqual(panels[0].title, `Preview B.SRC (not updated: ${says})`);
  }
});

test('a closed panel asks for nothing more', async () => {
  const {panels, clock, server, preview} = previewOf('C.SRC');
  const pending = preview.refresh();
  await settle();
  preview.changed();
  panels[0].close();
  clock.advance(10 * kDelayMs);
  server.asked[0].resolve({format: 'html', html: kPage('late')});
  await pending;
  await preview.refresh();
  assert.strictEqual(server.asked.length, 1);
  assert.strictEqual(panels[0].webview.html, '');
});

test(
    'the command previews the active screen once, and every change of a screen asks again',
    async () => {
      const {vscode, listeners, panels, commands} = fakeVscode();
      const clock = new FakeClock();
      const server = new FakeServer();
      const previews = new Previews(vscode, (m, p) => server.request(m, p), clock);
      const context = {subscriptions: []};
      previews.register(context);
      const show = commands.get('korva.showPreview');
      assert.ok(show, 'no command korva.showPreview');

      vscode.window.activeTextEditor = {document: fakeDocument('NOTES.TXT', 'plaintext')};
      show();
      assert.strictEqual(panels.length, 0);
      assert.strictEqual(vscode.window.messages.length, 1);

      const screen = fakeDocument('MENU.SRC');
      vscode.window.activeTextEditor = {document: screen};
      show();
      show();
      assert.strictEqual(panels.length, 1, 'a second panel for the same screen');
      assert.strictEqual(panels[0].revealed, 1);
      await settle();
      assert.strictEqual(server.asked.length, 1);

      // An include changes: the screen's preview is asked again; a change that
      // changes nothing, or of another language, is no change.
      const change = (document, contentChanges) =>
          listeners.change.forEach((callback) => callback({document, contentChanges}));
      change(fakeDocument('NEWS.SRC'), [{text: 'x'}]);
      change(fakeDocument('NOTES.TXT', 'plaintext'), [{text: 'x'}]);
      change(screen, []);
      clock.advance(kDelayMs);
      await settle();
      assert.strictEqual(server.asked.length, 2);
      change(fakeDocument('NOTES.TXT', 'plaintext'), [{text: 'x'}]);
      change(screen, []);
      clock.advance(kDelayMs);
      await settle();
      assert.strictEqual(server.asked.length, 2);

      panels[0].close();
      assert.strictEqual(previews.size, 0);
      show();
      assert.strictEqual(panels.length, 2, 'no new panel after the first was closed');
    });

test('the page may use its own style sheets and font, and nothing else', () => {
  const style = '@font-face{font-family:PC;src:url(data:font/ttf;base64,AAEA)}body{margin:24px}';
  const page = withPolicy(`<!DOCTYPE html>\n<html>\n<head>\n<style>${
      style}</style>\n</head>\n<body></body>\n</html>\n`);
  const policy = /<head>\n<meta http-equiv="Content-Security-Policy" content="([^"]*)">/.exec(page);
  assert.ok(policy, page);
  const directives =
      new Map(policy[1].split('; ').map((d) => [d.split(' ')[0], d.split(' ').slice(1)]));
  const hash = crypto.createHash('sha256').update(style, 'utf8').digest('base64');
  assert.deepStrictEqual(Object.fromEntries(directives), {
    'default-src': ['\'none\''],
    'style-src': [`'sha256-${hash}'`],
    'font-src': ['data:'],
    'img-src': ['data:'],
  });
  assert.strictEqual(contentSecurityPolicy('<p>no style</p>').includes('style-src \'none\''), true);
});
