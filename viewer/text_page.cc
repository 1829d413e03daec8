#include "viewer/text_page.h"

#include <string>

#include "base/text_sink.h"
#include "viewer/cp437.h"

void TextPage::WriteRow(const ScreenRow& row) {
  std::string text;
  if (!screen_open_) {
    if (any_screen_) text += "\f\n";
    screen_open_ = any_screen_ = true;
  }
  size_t end = row.size();
  while (end > 0 && IsBlankByte(row[end - 1].byte)) --end;
  for (size_t i = 0; i < end; ++i) AppendUtf8(Cp437Character(row[i].byte), &text);
  text += '\n';
  out_->Write(text);
}

void TextPage::RowScrolled(const ScreenRow& row) { WriteRow(row); }

void TextPage::ScreenEnds(const Screen& screen, ScreenEnd) {
  int last = screen.LastRowShown();
  for (int r = 0; r <= last; ++r) WriteRow(screen.Row(r));
  // A screen that shows nothing still counts as one.
  if (!screen_open_) WriteRow({});
  screen_open_ = false;
}
