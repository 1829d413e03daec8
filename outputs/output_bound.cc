/*
 * Counts bytes against the bound before passing them on.
 */
#include "outputs/output_bound.h"

void BoundedSink::Write(std::string_view text) {
  // written_ never exceeds bound_, so the subtraction cannot wrap.
  if (text.size() > bound_ - written_) passed_->OutputTooLarge(bound_);
  written_ += text.size();
  out_->Write(text);
}
