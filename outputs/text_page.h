// A preview as plain UTF-8 text: each screen's rows, without the blanks at
// their ends, and a line holding only a form feed between two screens.
#pragma once

#include "outputs/row_presenter.h"

class TextSink;

class TextPage : public RowPresenter {
 public:
  // Writes the text to `out`.
  explicit TextPage(TextSink* out) : out_(out) {}

 private:
  void ScreenBegins() override;
  void ShowRow(const ScreenRow& row) override;

  TextSink* out_;
  bool any_screen_ = false;
};
