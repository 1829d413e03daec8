// What the screen's tests read back from it.
#pragma once

#include <string>

#include "screen/screen.h"

// The bytes of a row of the previewer's screen, without the blanks at its
// end.
inline std::string RowText(const ScreenRow& row) {
  std::string text;
  for (const Cell& cell : row) text += static_cast<char>(cell.byte);
  return text.substr(0, text.find_last_not_of(' ') + 1);
}
