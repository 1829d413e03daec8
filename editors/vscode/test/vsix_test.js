// The extension packs offline into a .vsix (a zip) that holds the client,
// its grammar and the module it runs on, and none of the tests or the
// tools that only build it.
'use strict';

const {test} = require('node:test');
const assert = require('node:assert');
const fs = require('fs');
const os = require('os');
const path = require('path');
const zlib = require('zlib');
const {execFileSync} = require('child_process');
const support = require('./support');

support.needNodeModules(['@vscode/vsce', 'vscode-languageclient']);

// The entries of a zip, name to {method, data}, from its central directory.
function readZip(bytes) {
  const end = bytes.lastIndexOf(Buffer.from([0x50, 0x4b, 0x05, 0x06]));
  assert.ok(end >= 0, 'no end of central directory');
  const count = bytes.readUInt16LE(end + 10);
  let at = bytes.readUInt32LE(end + 16);
  const entries = new Map();
  for (let i = 0; i < count; ++i) {
    assert.strictEqual(bytes.readUInt32LE(at), 0x02014b50, 'a central directory entry');
    const method = bytes.readUInt16LE(at + 10);
    const size = bytes.readUInt32LE(at + 20);
    const nameSize = bytes.readUInt16LE(at + 28);
    const extraSize = bytes.readUInt16LE(at + 30);
    const commentSize = bytes.readUInt16LE(at + 32);
    const local = bytes.readUInt32LE(at + 42);
    const name = bytes.toString('utf8', at + 46, at + 46 + nameSize);
    const dataAt = local + 30 + bytes.readUInt16LE(local + 26) + bytes.readUInt16LE(local + 28);
    const raw = bytes.subarray(dataAt, dataAt + size);
    entries.set(name, {method, raw});
    at += 46 + nameSize + extraSize + commentSize;
  }
  return entries;
}

function contents(entry) { return entry.method === 8 ? zlib.inflateRawSync(entry.raw) : entry.raw; }

test('the .vsix holds the extension and its run-time modules only', () => {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'korva-vsix-'));
  try {
    const vsix = path.join(folder, 'korva.vsix');
    const vsce = path.join(support.kRoot, 'node_modules', '.bin', 'vsce');
    execFileSync(
        vsce, ['package', '--allow-missing-repository', '--out', vsix],
        {cwd: support.kRoot, stdio: 'pipe'});
    const entries = readZip(fs.readFileSync(vsix));
    const names = [...entries.keys()];
    // The extension's own files are these, and its modules those it runs on.
    const own = names.filter((name) => !name.startsWith('extension/node_modules/')).sort();
    assert.deepStrictEqual(own, [
      '[Content_Types].xml',
      'extension.vsixmanifest',
      'extension/LICENSE.txt',
      'extension/README.md',
      'extension/extension.js',
      'extension/language-configuration.json',
      'extension/package.json',
      'extension/preview.js',
      'extension/screen_source.js',
      'extension/server_settings.js',
      'extension/syntaxes/korva.tmLanguage.json',
    ]);
    assert.ok(entries.has('extension/node_modules/vscode-languageclient/node.js'));
    const toolsOnly = /^extension\/node_modules\/(vscode-textmate|vscode-oniguruma|@vscode)\//;
    assert.deepStrictEqual(names.filter((name) => toolsOnly.test(name)), []);
    for (const file of ['package.json', 'syntaxes/korva.tmLanguage.json', 'extension.js']) {
      const packed = contents(entries.get(`extension/${file}`)).toString('utf8');
      const own = fs.readFileSync(path.join(support.kRoot, file), 'utf8');
      // vsce writes the manifest again, with the same fields.
      if (file === 'package.json')
        assert.deepStrictEqual(JSON.parse(packed).contributes, JSON.parse(own).contributes);
      else
        assert.strictEqual(packed, own, file);
    }
  } finally {
    fs.rmSync(folder, {recursive: true, force: true});
  }
});
