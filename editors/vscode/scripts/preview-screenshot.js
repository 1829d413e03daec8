#!/usr/bin/env node
// The preview's page as the webview shows it, with its policy, taken by
// headless Chromium: the picture of the preview in doc/editors.md.
//   node scripts/preview-screenshot.js KORVAVIEW SOURCE OUT.png
// The page is the one korva-lsp's preview request gives, korvaview's page
// of the source, compiled in the source's folder.
'use strict';

const fs = require('fs');
const os = require('os');
const path = require('path');
const {execFileSync} = require('child_process');
const {withPolicy} = require('../preview');

// Chromium as $KORVA_CHROMIUM, else chromium or chromium-browser on the
// PATH; null when there is none.
function findChromium() {
  if (process.env.KORVA_CHROMIUM) return process.env.KORVA_CHROMIUM;
  for (const name of ['chromium', 'chromium-browser']) {
    for (const folder of (process.env.PATH || '').split(':')) {
      const candidate = path.join(folder, name);
      if (folder !== '' && fs.existsSync(candidate)) return candidate;
    }
  }
  return null;
}

// korvaview's page of `source`, as the preview request makes it.
function previewPage(korvaview, source) {
  return execFileSync(
      korvaview, ['--source', '--html', path.basename(source)],
      {cwd: path.dirname(source), encoding: 'utf8', maxBuffer: 64 << 20});
}

// Takes the page `html` in a window of `width` by `height` and writes the
// picture to `png`.
function screenshot(chromium, html, png, width = 760, height = 560) {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'korva-shot-'));
  try {
    fs.writeFileSync(path.join(folder, 'page.html'), html);
    const args = [
      '--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
      '--disable-background-networking', '--disable-component-update', '--disable-sync',
      '--hide-scrollbars', '--force-device-scale-factor=1',
      `--user-data-dir=${path.join(folder, 'profile')}`, `--window-size=${width},${height}`,
      `--screenshot=${path.join(folder, 'shot.png')}`, `file://${path.join(folder, 'page.html')}`
    ];
    // Chromium will not start as root without it.
    if (process.getuid && process.getuid() === 0) args.unshift('--no-sandbox');
    execFileSync(chromium, args, {cwd: folder, stdio: 'pipe', timeout: 90000});
    fs.copyFileSync(path.join(folder, 'shot.png'), png);
  } finally {
    fs.rmSync(folder, {recursive: true, force: true});
  }
}

module.exports = {
  findChromium,
  previewPage,
  screenshot
};

if (require.main === module) {
  const [korvaview, source, png] = process.argv.slice(2);
  const chromium = findChromium();
  if (!korvaview || !source || !png || !chromium) {
    process.stderr.write(
        'usage: preview-screenshot.js KORVAVIEW SOURCE OUT.png (with chromium on the PATH)\n');
    process.exit(2);
  }
  screenshot(
      chromium, withPolicy(previewPage(path.resolve(korvaview), path.resolve(source))),
      path.resolve(png));
}
