// What a run of korvaview is asked to do, from its command line.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "screen/caller_profile.h"
#include "screen/screen_setup.h"
#include "screen/terminal_rules.h"

// The bounds of a run, each well above what real art needs: the largest
// image of the art at twice its size has some 34 million pixels, the
// largest page under a megabyte. An image stays below the 89 million pixels
// that image libraries such as Pillow begin to refuse as a decompression
// bomb.
constexpr int64_t kDefaultMaxPixels = int64_t{64} << 20;
constexpr int64_t kDefaultMaxOutput = int64_t{64} << 20;
constexpr int64_t kDefaultMaxSpool = int64_t{64} << 20;

enum class PreviewFormat { kDefault, kTerminal, kHtml, kText, kPng, kAns, kSrc };

struct PreviewOptions {
  bool source = false;  // the files are sources, compiled as KORVA compiles them
  bool ansi = true;     // compiled with /a
  bool wait = true;     // stops wait for a key on a terminal
  bool sauce = true;    // a display file's SAUCE record sets what the options leave open
  bool info = false;    // list the SAUCE records, and show nothing
  bool watch = false;   // draw the one file again each time it changes
  PreviewFormat format = PreviewFormat::kDefault;
  const char* output = nullptr;     // the output file; standard output without
  const char* font_file = nullptr;  // the PC font to draw in, instead of the installed one
  int scale = 1;                    // CSS or image pixels to a pixel of the font
  int baud = 0;                     // a terminal waited on gets the bytes at this speed; 0: at once
  int64_t max_pixels = kDefaultMaxPixels;  // of the image
  int64_t max_output = kDefaultMaxOutput;  // bytes of a page, text or terminal output
  int64_t max_spool = kDefaultMaxSpool;    // bytes of standard input kept to be read again
  SetupChoices setup;                      // the caller's screen, as far as the options set it
  TerminalRules terminal = kDosTerminal;   // the caller's terminal
  bool terminal_kind_given = false;        // by --terminal-kind
  CallerProfile profile;
  std::vector<std::string> files;  // "-" is standard input
};
