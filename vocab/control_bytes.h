// The control bytes that display files, source files and text lines give a
// meaning to. Code names them here once and uses the names everywhere.
#pragma once

constexpr char kCtrlA = 1;   // PAUSE, the first of the single-byte codes
constexpr char kCtrlF = 6;   // opens a letter code of the caller's data
constexpr char kCtrlG = 7;   // BELL, the last of the single-byte codes but CLS
constexpr char kCtrlK = 11;  // opens a letter code of the system's data
constexpr char kCtrlL = 12;  // CLS
constexpr char kBackspace = 8;
constexpr char kTab = 9;
constexpr char kLF = 10;
constexpr char kCR = 13;
constexpr char kCtrlZ = 26;  // ends a text file
constexpr char kEsc = 27;    // opens an ANSI sequence

// Whether a byte of a display file starts a display code or an ANSI sequence;
// every other byte is ordinary text.
inline bool IsCodeByte(char b) {
  return (b >= kCtrlA && b <= kCtrlG) || b == kCtrlK || b == kCtrlL || b == kEsc;
}
