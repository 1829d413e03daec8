#include "checker/line_ends.h"

#include "art/sauce.h"
#include "checker/source_bytes.h"
#include "vocab/control_bytes.h"

void LineEndScan::Add(std::string_view bytes) {
  size_t i = 0;
  for (; i < bytes.size() && !ended_; ++i) {
    char c = bytes[i];
    if (c == kCtrlZ) {
      ended_ = true;
      tail_ = c;
      continue;
    }
    if (c == kCR) ++line_ends_;
    if (at_.BareLineFeedAt(c) && bare_lf_++ == 0) first_bare_lf_ = at_;
    at_.Pass(c);
  }
  size_ += bytes.size();
  if (!ended_) {
    if (!display_) return;
    last_ += bytes;
    if (last_.size() > 2 * kSauceRecordSize) last_.erase(0, last_.size() - kSauceRecordSize);
    return;
  }
  std::string_view rest = bytes.substr(i);
  after_end_ += rest.size();
  if (!display_) return;
  // Kept as long as the longest end of a file that SAUCE can fill.
  tail_ += rest;
  if (tail_.size() > 2 * kSauceTailSize) tail_.erase(0, tail_.size() - kSauceTailSize);
}

bool LineEndScan::HasSauce() const {
  if (!display_ || !ended_) return false;
  SauceRecord record;
  std::string reason;
  std::string_view tail = tail_;
  if (tail.size() > kSauceTailSize) tail.remove_prefix(tail.size() - kSauceTailSize);
  return ReadSauce(tail, size_, &record, &reason) != SauceStatus::kNoRecord;
}

bool LineEndScan::EndsInSauceText() const {
  if (!display_ || ended_ || last_.size() < kSauceRecordSize) return false;
  return std::string_view(last_).substr(last_.size() - kSauceRecordSize, kSauceId.size()) ==
         kSauceId;
}

std::vector<Diagnostic> LineEndScan::Warnings() const {
  std::vector<Diagnostic> found;
  bool sauce = HasSauce();
  // A display file moves the cursor down with a bare LF, which art uses now
  // and then; one with more of them than CRs was saved with LF line ends,
  // as an art editor on Unix saves it, whose canvas begins a new line at
  // each LF: read as a canvas, it is brought in as drawn.
  if (display_ && bare_lf_ > line_ends_) {
    std::string lines = bare_lf_ == 1 ? "1 line ends" : std::to_string(bare_lf_) + " lines end";
    found.push_back(Diagnostic{
        first_bare_lf_.line, first_bare_lf_.column, Warning::kLineEnds,
        "the file has LF line ends (" + lines +
            " with a bare LF): a caller's terminal moves down without going back to the row's "
            "start, and the lines draw as a staircase (save it with CR LF; art saved by an "
            "editor on Unix is brought in as drawn with korvaview --terminal-kind=canvas "
            "--src)"});
  }
  // Only a source has no use for a bare LF at all.
  if (!display_ && bare_lf_ != 0) {
    std::string text = line_ends_ == 0
                           ? "the file has LF line ends, which are no line ends here: it "
                             "is read as one line (save it with CR LF)"
                           : "a bare LF is no line end: the line goes on after it (" +
                                 std::to_string(bare_lf_) + " in the file)";
    found.push_back(
        Diagnostic{first_bare_lf_.line, first_bare_lf_.column, Warning::kLineEnds, text});
  }
  // Art ends with a Ctrl-Z and its SAUCE record, as it should; but UNKORVA
  // does not keep the record.
  if (sauce)
    found.push_back(Diagnostic{at_.line, at_.column, Warning::kSauce,
                               "a SAUCE record follows the Ctrl-Z: UNKORVA drops it, and with it "
                               "the art's title, author, width and iCE colours"});
  if (EndsInSauceText())
    found.push_back(Diagnostic{at_.line, at_.column, Warning::kSauce,
                               "the file ends in a SAUCE record with no Ctrl-Z before it: the "
                               "caller sees the record as text, and its width, font and flags "
                               "are not used (put a Ctrl-Z before it)"});
  if (after_end_ != 0 && !sauce)
    found.push_back(Diagnostic{at_.line, at_.column, Warning::kEarlyCtrlZ,
                               "a Ctrl-Z ends the file here; the " + std::to_string(after_end_) +
                                   " bytes after it are never read"});
  return found;
}

bool ScanLineEnds(SourceBytes* bytes, bool display, std::vector<Diagnostic>* found,
                  std::string* error) {
  LineEndScan scan(display);
  if (!bytes->ReadPieces(
          [&](std::string_view piece) {
            scan.Add(piece);
            return true;
          },
          error))
    return false;
  for (Diagnostic& d : scan.Warnings()) found->push_back(std::move(d));
  return true;
}
