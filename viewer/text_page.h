// A preview as plain UTF-8 text: each screen's rows, without the blanks at
// their ends, and a line holding only a form feed between two screens.
#pragma once

#include <string>

#include "viewer/row_presenter.h"

class TextPage : public RowPresenter {
 public:
  // Appends the text to *out.
  explicit TextPage(std::string* out) : out_(out) {}

 private:
  void ScreenBegins() override;
  void ShowRow(const ScreenRow& row) override;

  std::string* out_;
  bool any_screen_ = false;
};
