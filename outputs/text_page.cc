/*
 * Converts and writes each row as it comes, remembering only whether a screen has begun.
 */
#include "outputs/text_page.h"

#include <string>

#include "art/cp437.h"
#include "base/text_sink.h"

void TextPage::ScreenBegins() {
  if (any_screen_) out_->Write("\f\n");
  any_screen_ = true;
}

void TextPage::ShowRow(const ScreenRow& row) {
  // An all-blank row ends at 0 and still gives an empty line.
  size_t end = row.size();
  while (end > 0 && IsBlankByte(row[end - 1].byte)) --end;
  std::string text;
  for (size_t i = 0; i < end; ++i) AppendUtf8(Cp437Character(row[i].byte), &text);
  text += '\n';
  out_->Write(text);
}
