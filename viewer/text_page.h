// A preview as plain UTF-8 text: each screen's rows, without the blanks at
// their ends, and a line holding only a form feed between two screens.
#pragma once

#include "viewer/presenter.h"

class TextSink;

class TextPage : public Presenter {
 public:
  // Writes the text to `out`.
  explicit TextPage(TextSink* out) : out_(out) {}

  void FileBegins(std::string_view) override {}
  void RowScrolled(const ScreenRow& row) override;
  void Marked(const Mark&) override {}
  bool Stop(const Screen&, StopKind) override { return true; }
  void ScreenEnds(const Screen& screen, ScreenEnd end) override;
  void FileEnds() override {}

 private:
  void WriteRow(const ScreenRow& row);

  TextSink* out_;
  bool screen_open_ = false;  // a row of the current screen is written
  bool any_screen_ = false;
};
