// The preview's policy lets the page draw as it does without one: its
// style sheet and its PC font load, in headless Chromium.
'use strict';

const {test} = require('node:test');
const assert = require('node:assert');
const fs = require('fs');
const os = require('os');
const path = require('path');
const support = require('./support');
const {withPolicy} = require('../preview');
const {findChromium, previewPage, screenshot} = require('../scripts/preview-screenshot');

const chromium = findChromium();
if (!chromium) {
  if (process.env.KORVA_REQUIRE_BROWSER) {
    process.stderr.write('KORVA_REQUIRE_BROWSER is set, but there is no chromium\n');
    process.exit(1);
  }
  process.stdout.write('skipped: no chromium; set KORVA_CHROMIUM\n');
  process.exit(support.kSkipped);
}
const korvaview = support.programFromEnvironment('KORVAVIEW_PATH');

test(
    'the page draws the same with the policy as without', {skip: !korvaview && 'no KORVAVIEW_PATH'},
    () => {
      const page =
          previewPage(korvaview, path.join(support.kRoot, '..', '..', 'examples', 'welcome.src'));
      const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'korva-policy-'));
      try {
        const shot = (html, name) => {
          screenshot(chromium, html, path.join(folder, name));
          return fs.readFileSync(path.join(folder, name));
        };
        const plain = shot(page, 'plain.png');
        const guarded = withPolicy(page);
        assert.match(guarded, /Content-Security-Policy/);
        assert.ok(plain.equals(shot(guarded, 'guarded.png')), 'the policy changes the picture');
        // The comparison sees a policy that keeps the font out.
        const fontless = guarded.replace('font-src data:', 'font-src \'none\'');
        assert.notStrictEqual(fontless, guarded);
        assert.ok(
            !plain.equals(shot(fontless, 'fontless.png')),
            'a page without its font looks the same');
      } finally {
        fs.rmSync(folder, {recursive: true, force: true});
      }
    });
