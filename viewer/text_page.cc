/*
 * Turns screen rows into UTF-8 lines from their cells' bytes alone.
 */
#include "viewer/text_page.h"

#include "viewer/cp437.h"

void TextPage::ScreenBegins() {
  if (any_screen_) *out_ += "\f\n";
  any_screen_ = true;
}

void TextPage::ShowRow(const ScreenRow& row) {
  // A wholly blank row still gives an empty line.
  size_t end = row.size();
  while (end > 0 && IsBlankByte(row[end - 1].byte)) --end;
  for (size_t i = 0; i < end; ++i) AppendUtf8(Cp437Character(row[i].byte), out_);
  *out_ += '\n';
}
