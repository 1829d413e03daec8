// The live preview: a webview beside the editor showing the screen as a
// caller sees it, the page that korva-lsp's "korva/preview" request makes of
// the document's unsaved text, made again a moment after the sysop stops
// typing. It takes the vscode module and the request as arguments, so that
// a test can drive it with fakes.
'use strict';

const crypto = require('crypto');

// How long after the last change the page is asked for again.
const kDelayMs = 150;
const kRequest = 'korva/preview';

// The policy of a korvaview page: it holds no script, its style sheets are
// its own <style> elements (allowed by their hashes, so that nothing added
// to the page can style it) and its font a data: URL.
function contentSecurityPolicy(html) {
  const hashes = [];
  for (const m of html.matchAll(/<style>([\s\S]*?)<\/style>/g)) {
    hashes.push(`'sha256-${crypto.createHash('sha256').update(m[1], 'utf8').digest('base64')}'`);
  }
  const styles = hashes.length > 0 ? hashes.join(' ') : '\'none\'';
  return `default-src 'none'; style-src ${styles}; font-src data:; img-src data:`;
}

// The page with its policy as the first element of its head.
function withPolicy(html) {
  const meta =
      `<meta http-equiv="Content-Security-Policy" content="${contentSecurityPolicy(html)}">`;
  const head = html.search(/<head>/i);
  if (head < 0) return `<!DOCTYPE html><html><head>${meta}</head><body></body></html>`;
  const at = head + '<head>'.length;
  return html.slice(0, at) + '\n' + meta + html.slice(at);
}

function escapeHtml(text) {
  return text.replace(
      /[&<>"]/g, (c) => ({'&': '&amp;', '<': '&lt;', '>': '&gt;', '"': '&quot;'})[c]);
}

// A page that says why there is no picture.
function messagePage(message) {
  return withPolicy(
      `<!DOCTYPE html>\n<html lang="en">\n<head>\n<meta charset="utf-8">\n</head>\n` +
      `<body><p>${escapeHtml(message)}</p></body>\n</html>\n`);
}

function baseName(uri) {
  const path = uri.path || String(uri);
  return path.slice(path.lastIndexOf('/') + 1);
}

// One document's preview panel. `request(method, params)` returns a promise
// of the server's result.
class ScreenPreview {
  constructor(vscode, request, document, timers = {setTimeout, clearTimeout}) {
    this.vscode_ = vscode;
    this.request_ = request;
    this.document_ = document;
    this.timers_ = timers;
    this.timer_ = null;
    // Each request's number: an answer to one that a later one overtook is
    // dropped, so that a slow answer never shows older text.
    this.asked_ = 0;
    this.shown_ = 0;
    this.hasPage_ = false;
    this.disposed_ = false;
    this.title_ = `Preview ${baseName(document.uri)}`;
    this.panel_ = vscode.window.createWebviewPanel(
        'korva.preview', this.title_, {viewColumn: vscode.ViewColumn.Beside, preserveFocus: true},
        {enableScripts: false, enableForms: false, localResourceRoots: []});
    this.panel_.onDidDispose(() => this.closed());
    this.onClosed = null;
  }

  get uri() { return this.document_.uri.toString(); }

  reveal() { this.panel_.reveal(this.vscode_.ViewColumn.Beside, true); }

  // The document changed: ask again once it has been still for a moment.
  changed() {
    if (this.disposed_) return;
    if (this.timer_ !== null) this.timers_.clearTimeout(this.timer_);
    this.timer_ = this.timers_.setTimeout(() => {
      this.timer_ = null;
      this.refresh();
    }, kDelayMs);
  }

  // Asks for the page now; the promise ends when its answer is shown or
  // dropped.
  refresh() {
    if (this.disposed_) return Promise.resolve();
    const number = ++this.asked_;
    const params = {textDocument: {uri: this.uri}, format: 'html'};
    return Promise.resolve()
        .then(() => this.request_(kRequest, params))
        .then(
            (result) => this.answered(number, result),
            (error) => this.failed(number, error && error.message ? error.message : String(error)));
  }

  answered(number, result) {
    if (!this.isCurrent(number)) return;
    if (!result || typeof result.html !== 'string') {
      this.failed(number, 'korva-lsp gave no page');
      return;
    }
    this.panel_.webview.html = withPolicy(result.html);
    this.panel_.title = this.title_;
    this.hasPage_ = true;
  }

  // The last picture stays, as korvaview --watch keeps it; the title says
  // that it is not the text as it stands.
  failed(number, message) {
    if (!this.isCurrent(number)) return;
    if (this.hasPage_) {
      this.panel_.title = `${this.title_} (not updated: ${message})`;
    } else {
      this.panel_.webview.html = messagePage(`No preview: ${message}`);
    }
  }

  isCurrent(number) {
    if (this.disposed_ || number < this.shown_ || number !== this.asked_) return false;
    this.shown_ = number;
    return true;
  }

  closed() {
    this.disposed_ = true;
    if (this.timer_ !== null) this.timers_.clearTimeout(this.timer_);
    this.timer_ = null;
    if (this.onClosed) this.onClosed(this);
  }
}

// The previews of the open documents, one each, following their changes.
class Previews {
  constructor(vscode, request, timers) {
    this.vscode_ = vscode;
    this.request_ = request;
    this.timers_ = timers;
    this.byUri_ = new Map();
  }

  // Shows the preview of `document`, making it if there is none.
  show(document) {
    const uri = document.uri.toString();
    const open = this.byUri_.get(uri);
    if (open) {
      open.reveal();
      return open;
    }
    const preview = new ScreenPreview(this.vscode_, this.request_, document, this.timers_);
    preview.onClosed = () => this.byUri_.delete(uri);
    this.byUri_.set(uri, preview);
    preview.refresh();
    return preview;
  }

  // Hooks the command and the document events to these previews.
  register(context) {
    const {commands, window, workspace} = this.vscode_;
    context.subscriptions.push(
        commands.registerCommand(
            'korva.showPreview',
            () => {
              const editor = window.activeTextEditor;
              if (!editor || editor.document.languageId !== 'korva') {
                window.showInformationMessage('Korva: open a screen source to preview it.');
                return;
              }
              this.show(editor.document);
            }),
        // An include's change shows in the screens that include it, so every
        // preview is asked again when any screen source changes.
        workspace.onDidChangeTextDocument((event) => {
          if (event.document.languageId !== 'korva' || event.contentChanges.length === 0) return;
          for (const preview of this.byUri_.values()) preview.changed();
        }),
        workspace.onDidSaveTextDocument(() => {
          for (const preview of this.byUri_.values()) preview.changed();
        }));
  }

  get size() { return this.byUri_.size; }
}

module.exports = {
  kDelayMs,
  kRequest,
  contentSecurityPolicy,
  withPolicy,
  ScreenPreview,
  Previews
};
