// The screens in colour for a terminal, one below the other, into a pipe, a
// file or a terminal that is not waited on: the rows that scroll off are
// written as they go, each screen as it stood last when it ends, and a rule
// between two screens. Nothing waits and no row is drawn twice.
#pragma once

#include <cstdint>
#include <string>

#include "outputs/terminal_row.h"
#include "screen/presenter.h"

class TextSink;

class TerminalPage : public Presenter {
 public:
  explicit TerminalPage(TextSink* out) : out_(out) {}

  void FileBegins(std::string_view) override {}
  void FileInfo(const SauceRecord& record) override;
  void RowScrolled(const ScreenRow& row) override;
  void Marked(const Mark& mark) override;
  bool Stop(const Screen&, StopKind) override { return true; }
  void ScreenEnds(const Screen& screen, ScreenEnd end) override;
  void FileEnds() override;

 private:
  void WriteRow(const ScreenRow& row, int64_t row_number);

  TextSink* out_;
  BellCells bells_;
  int64_t scrolled_ = 0;  // rows of the current screen written as scrolled
  bool started_ = false;  // a row of the current screen is written
  bool any_screen_ = false;
  std::string heading_;  // the file's, written before its first row
};
