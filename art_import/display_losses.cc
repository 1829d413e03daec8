#include "art_import/display_losses.h"

std::vector<std::string> DisplayLosses::Texts() const {
  std::vector<std::string> texts;
  if (more_moved)
    texts.push_back(
        "rows too long for one line go on over two or more, so MORE stops may come at other "
        "lines");
  if (nearest_colours)
    texts.push_back("colours beyond the 16 (256 and RGB) are written as the nearest of the 16");
  if (bright_background)
    texts.push_back(
        "a bright background needs iCE colours, which are off: it is written as its dark "
        "colour");
  if (fsedit)
    texts.push_back(
        "FSEDIT's code comes back from UNKORVA as [FSED], which is no keyword: its sample "
        "value is written as text");
  if (code_in_sequence)
    texts.push_back("a code of the BBS's inside an escape sequence: the sequence is dropped");
  if (escape_cell)
    texts.push_back(
        "ESC shown as a character (inside a sequence) cannot be written: a left triangle "
        "stands for it");
  if (fixed_place)
    texts.push_back(
        "after a letter code, a line broken, an erase or a sequence with no keyword is written "
        "for the sample caller's place; with a value of another length it moves");
  return texts;
}
