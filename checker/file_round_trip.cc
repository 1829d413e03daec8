#include "checker/file_round_trip.h"

#include <unistd.h>

#include <algorithm>

#include "checker/checked_files.h"
#include "checker/text_position.h"
#include "checker/translate.h"
#include "decompiler/decompile_lines.h"
#include "platform/text_file.h"
#include "platform/whole_file.h"
#include "vocab/control_bytes.h"

namespace {

// How much of each side a difference shows.
constexpr size_t kShown = 12;

// The file's own bytes up to its Ctrl-Z, read in pieces as they are
// compared, and the place reached, as the line reader counts lines.
class Original {
 public:
  ~Original() {
    if (fd_ >= 0) close(fd_);
  }

  bool Open(const std::string& path, std::string* error) {
    return OpenFileToRead(path, &fd_, error);
  }

  // Compares the bytes that came back with the next bytes of the file and
  // takes off *back the part that matches. False at the first difference.
  bool Compare(std::string* back) {
    size_t matched = 0;
    while (matched < back->size()) {
      if (pos_ == piece_.size() && !Read(&piece_)) break;
      size_t n = std::min(piece_.size() - pos_, back->size() - matched);
      size_t same = 0;
      while (same < n && piece_[pos_ + same] == (*back)[matched + same]) ++same;
      Pass(same);
      matched += same;
      if (same < n) break;
    }
    back->erase(0, matched);
    return back->empty();
  }

  // Up to `n` of the bytes not yet compared.
  std::string Ahead(size_t n) {
    std::string more;
    while (piece_.size() - pos_ < n && Read(&more)) piece_ += more;
    return piece_.substr(pos_, n);
  }

  const TextPosition& at() const { return at_; }
  const std::string& error() const { return error_; }

 private:
  // The next piece into *piece; false at the end of the file or a failure.
  bool Read(std::string* piece) {
    if (piece == &piece_) pos_ = 0;
    if (ended_ || !ReadPiece(fd_, piece, &error_)) {
      piece->clear();
      ended_ = true;
      return false;
    }
    size_t end = piece->find(kCtrlZ);
    if (end != std::string::npos) {
      piece->resize(end);
      ended_ = true;
    }
    return !piece->empty();
  }

  void Pass(size_t n) {
    for (size_t i = pos_; i < pos_ + n; ++i) at_.Pass(piece_[i]);
    pos_ += n;
  }

  int fd_ = -1;
  std::string piece_;
  size_t pos_ = 0;
  bool ended_ = false;
  std::string error_;
  TextPosition at_;
};

// What a side shows from the difference on.
std::string Shown(std::string_view bytes) {
  return bytes.empty() ? std::string("the end of the file") : Visible(bytes.substr(0, kShown));
}

}  // namespace

bool FindRoundTripDifference(const std::string& path, std::vector<Diagnostic>* found,
                             std::string* error) {
  Original original;
  if (!original.Open(path, error)) return false;
  TextReader input;
  int failure = 0;
  if (!OpenLines(path, &input, &failure, error)) return false;
  // What came back and is not compared yet: after a difference, what it
  // shows.
  std::string back;
  bool differs = false;
  Line line;
  std::string source;
  TextWriter output;
  while (!input.AtEnd() && !(differs && back.size() >= kShown)) {
    input.ReadLine(&line);
    source.clear();
    output.OpenMemory(&source);
    DecompileLine(line, &output);
    output.Close();
    back += Compiled(source, true);
    if (!differs) differs = !original.Compare(&back);
  }
  input.Close();
  if (!ReadToTheEnd(failure, error)) return false;
  std::string ahead = original.Ahead(kShown);
  if (!original.error().empty()) {
    *error = original.error();
    return false;
  }
  if (!differs && ahead.empty()) return true;
  found->push_back(Diagnostic{original.at().line, original.at().column, Warning::kRoundTrip,
                              "the file does not come back as it was through UNKORVA and KORVA "
                              "/a: \"" +
                                  Shown(ahead) + "\" comes back as \"" + Shown(back) + "\""});
  return true;
}
