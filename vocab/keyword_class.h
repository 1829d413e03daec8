// The classes an editor shows the keywords in: what the BBS does, what it
// fills in for the caller, where the cursor goes, what colour the text
// takes, and the include.
#pragma once

#include <string_view>

enum class KeywordClass {
  kAction,  // PAUSE .. CLS: a single byte the BBS acts on
  kField,   // a letter code the BBS fills in with the caller's value
  kCursor,  // an ANSI sequence that moves the cursor or clears
  kColour,  // an ANSI sequence that sets the colours (SGR)
  kInclude,
};

// The class of keyword 1..89.
KeywordClass ClassOfKeyword(int number);

// "action", "field", "cursor", "colour", "include": the class's name in the
// editors' files.
std::string_view KeywordClassName(KeywordClass keyword_class);
