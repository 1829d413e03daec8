// The VS Code client of korva-lsp: starts the server over stdio for screen
// sources, hands it the settings, and offers the live preview.
'use strict';

const vscode = require('vscode');
const {LanguageClient, TransportKind} = require('vscode-languageclient/node');
const {Previews} = require('./preview');
const {serverSettings, serverCommand} = require('./server_settings');
const {grammarKeywords, keywordTest, looksLikeScreenSource} = require('./screen_source');

let client = null;

function startClient() {
  const configuration = vscode.workspace.getConfiguration('korva');
  const command = serverCommand(configuration);
  client = new LanguageClient('korva', 'Korva', {command, transport: TransportKind.stdio}, {
    documentSelector: [{language: 'korva'}],
    initializationOptions: serverSettings(configuration),
    // The "korva" section again on every change, as the server reads it
    // with workspace/didChangeConfiguration.
    synchronize: {configurationSection: 'korva'},
  });
  return client.start().catch((error) => {
    vscode.window.showErrorMessage(`Korva: cannot start ${command} (${
        error.message}); set korva.server.path to the korva-lsp program.`);
  });
}

async function restartClient() {
  if (client) await client.stop().catch(() => {});
  await startClient();
}

// A .src document that shows no keyword is handed back to plain text.
function watchLanguage(context) {
  const test = keywordTest(grammarKeywords());
  const check = (document) => {
    if (document.languageId === 'korva' && !looksLikeScreenSource(document.getText(), test)) {
      vscode.languages.setTextDocumentLanguage(document, 'plaintext');
    }
  };
  vscode.workspace.textDocuments.forEach(check);
  context.subscriptions.push(vscode.workspace.onDidOpenTextDocument(check));
}

function activate(context) {
  watchLanguage(context);
  startClient();
  const previews = new Previews(vscode, (method, params) => client.sendRequest(method, params));
  previews.register(context);
  context.subscriptions.push(vscode.workspace.onDidChangeConfiguration((event) => {
    if (event.affectsConfiguration('korva.server.path')) restartClient();
  }));
}

function deactivate() { return client ? client.stop() : undefined; }

module.exports = {
  activate,
  deactivate
};
