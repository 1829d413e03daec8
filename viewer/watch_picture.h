// What korvaview --watch draws of a file: its last screen as it stood when
// the file ended, each row as the view on a terminal draws it, cut to the
// room the terminal has. Nothing waits: a prompt is shown and goes on.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "outputs/terminal_row.h"
#include "screen/presenter.h"

class WatchPicture : public Presenter {
 public:
  // `columns` by `rows` cells of the terminal are for the picture.
  WatchPicture(int columns, int rows) : columns_(columns), rows_(rows) {}

  // The rows, each the text that draws it from its first cell and erases
  // the rest of the terminal's row.
  const std::vector<std::string>& rows() const { return picture_; }

  void FileBegins(std::string_view) override {}
  void RowScrolled(const ScreenRow& row) override;
  void Marked(const Mark& mark) override;
  bool Stop(const Screen&, StopKind) override { return true; }
  void ScreenEnds(const Screen& screen, ScreenEnd end) override;
  void FileEnds() override {}

 private:
  int columns_;
  int rows_;
  BellCells bells_;
  int64_t scrolled_ = 0;  // rows of the current screen that scrolled off
  std::vector<std::string> picture_;
};
