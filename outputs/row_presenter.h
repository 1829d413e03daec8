// Presenters that show each screen as the rows a caller saw of it, one
// screen after another: the text page and the PNG page, which must show the
// same rows.
#pragma once

#include "screen/presenter.h"

// Passes on the rows of each screen: those that scrolled off its top, then
// the screen as it stood last down to its last row that shows something. A
// screen that shows nothing is one blank row. Marks and prompts leave
// nothing: what is shown is the screen alone.
class RowPresenter : public Presenter {
 public:
  void FileBegins(std::string_view) override {}
  void RowScrolled(const ScreenRow& row) override;
  void Marked(const Mark&) override {}
  bool Stop(const Screen&, StopKind) override { return true; }
  void ScreenEnds(const Screen& screen, ScreenEnd end) override;
  void FileEnds() override {}

 protected:
  // Before the first row of each screen.
  virtual void ScreenBegins() {}
  virtual void ShowRow(const ScreenRow& row) = 0;

 private:
  void Pass(const ScreenRow& row);

  bool screen_begun_ = false;
};
