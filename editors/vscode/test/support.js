// What the extension's tests share: the npm packages, the grammar loaded as
// VS Code loads it, and the project's programs, whose paths CTest passes in
// the environment.
'use strict';

const fs = require('fs');
const path = require('path');
const {execFileSync} = require('child_process');

const kRoot = path.join(__dirname, '..');
// The status CTest counts as skipped.
const kSkipped = 77;

// Ends the test as skipped when the npm packages are not installed (npm ci
// in editors/vscode installs them), or fails it where CI requires them.
function needNodeModules(names) {
  const missing = names.filter((name) => !fs.existsSync(path.join(kRoot, 'node_modules', name)));
  if (missing.length === 0) return;
  const message = `not installed: ${missing.join(', ')} (run npm ci in editors/vscode)`;
  if (process.env.KORVA_REQUIRE_NODE === '1') {
    process.stderr.write(`KORVA_REQUIRE_NODE=1, but ${message}\n`);
    process.exit(1);
  }
  process.stdout.write(`skipped: ${message}\n`);
  process.exit(kSkipped);
}

// The program a variable names, or null when the test runs outside CTest.
function programFromEnvironment(variable) {
  const program = process.env[variable];
  return program && fs.existsSync(program) ? path.resolve(program) : null;
}

// The keywords by class as build/tests/keyword_classes prints them, or null.
function keywordClassesText() {
  const program = programFromEnvironment('KORVA_KEYWORD_CLASSES');
  return program ? execFileSync(program, {encoding: 'utf8'}) : null;
}

// The grammar of syntaxes/korva.tmLanguage.json, with a tokenizeLine as VS
// Code's.
async function loadGrammar() {
  const textmate = require('vscode-textmate');
  const oniguruma = require('vscode-oniguruma');
  const wasm =
      fs.readFileSync(path.join(path.dirname(require.resolve('vscode-oniguruma')), 'onig.wasm'));
  await oniguruma.loadWASM(wasm.buffer.slice(wasm.byteOffset, wasm.byteOffset + wasm.byteLength));
  const grammarPath = path.join(kRoot, 'syntaxes', 'korva.tmLanguage.json');
  const registry = new textmate.Registry({
    onigLib: Promise.resolve({
      createOnigScanner: (patterns) => new oniguruma.OnigScanner(patterns),
      createOnigString: (text) => new oniguruma.OnigString(text),
    }),
    loadGrammar: async (scopeName) => scopeName === 'source.korva' ?
        textmate.parseRawGrammar(fs.readFileSync(grammarPath, 'utf8'), grammarPath) :
        null,
  });
  const grammar = await registry.loadGrammar('source.korva');
  // The scopes at each UTF-16 index of a line, as one array of arrays.
  grammar.scopesOfLine = (line) => {
    const {tokens} = grammar.tokenizeLine(line, textmate.INITIAL);
    const at = [];
    for (const token of tokens) {
      for (let i = token.startIndex; i < token.endIndex; ++i) at[i] = token.scopes;
    }
    return at;
  };
  return grammar;
}

module.exports = {
  kRoot,
  kSkipped,
  needNodeModules,
  programFromEnvironment,
  keywordClassesText,
  loadGrammar
};
