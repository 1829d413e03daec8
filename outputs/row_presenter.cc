#include "outputs/row_presenter.h"

void RowPresenter::Pass(const ScreenRow& row) {
  if (!screen_begun_) ScreenBegins();
  screen_begun_ = true;
  ShowRow(row);
}

void RowPresenter::RowScrolled(const ScreenRow& row) { Pass(row); }

void RowPresenter::ScreenEnds(const Screen& screen, ScreenEnd) {
  int last = screen.LastRowShown();
  for (int r = 0; r <= last; ++r) Pass(screen.Row(r));
  // The player shows an empty screen only for a file that shows nothing; its
  // one row keeps the file in what is shown.
  if (!screen_begun_) Pass(ScreenRow(screen.columns()));
  screen_begun_ = false;
}
