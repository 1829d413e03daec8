// What every file the two programs write holds, whatever they read: checks
// that the tests and the fuzzers share. Each gives the first problem it finds
// as text, empty when there is none.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/ascii.h"
#include "base/bounded_string.h"
#include "vocab/control_bytes.h"

// The lines of a file that a TextWriter wrote. *problem names the first byte
// at which the file is no sequence of lines of at most 255 bytes, each ending
// in CR LF, with no other CR and no Ctrl-Z, which would end the file early
// when it is read back.
inline std::vector<std::string_view> WrittenLines(std::string_view file, std::string* problem) {
  std::vector<std::string_view> lines;
  problem->clear();
  size_t start = 0;
  while (start < file.size()) {
    size_t end = file.find(kCR, start);
    if (end == std::string_view::npos || end + 1 == file.size() || file[end + 1] != kLF) {
      *problem = "no CR LF after byte " + std::to_string(start);
      return lines;
    }
    std::string_view line = file.substr(start, end - start);
    if (line.size() > Line::kMax) {
      *problem =
          "a line of " + std::to_string(line.size()) + " bytes at byte " + std::to_string(start);
      return lines;
    }
    if (line.find(kCtrlZ) != std::string_view::npos) {
      *problem = "a Ctrl-Z in the line at byte " + std::to_string(start);
      return lines;
    }
    lines.push_back(line);
    start = end + 2;
  }
  return lines;
}

// Whether line[i] opens the second argument of a GOTOXY keyword text: the
// decompiler copies that byte of ESC "[n;xH" whatever it is.
inline bool OpensSecondGotoXYArgument(std::string_view line, size_t i) {
  if (i == 0 || line[i - 1] != ',') return false;
  size_t digits = i - 1;
  while (digits > 0 && IsDigit(line[digits - 1])) --digits;
  return digits < i - 1 && line.substr(0, digits).ends_with("[GOTOXY(");
}

// The first code byte that a decompiled source still holds. Only two may
// stay: a Ctrl-F or Ctrl-K as the last byte of a line, which ended its
// display line and had no letter, and the byte that opens GOTOXY's second
// argument.
inline std::string CodeLeftInSource(const std::vector<std::string_view>& lines) {
  for (size_t n = 0; n < lines.size(); ++n) {
    std::string_view line = lines[n];
    for (size_t i = 0; i < line.size(); ++i) {
      bool trailing_letter_code = i + 1 == line.size() && (line[i] == kCtrlF || line[i] == kCtrlK);
      if (IsCodeByte(line[i]) && !trailing_letter_code && !OpensSecondGotoXYArgument(line, i))
        return "code " + std::to_string(int(line[i])) + " left in line " + std::to_string(n + 1) +
               " at byte " + std::to_string(i);
    }
  }
  return {};
}
