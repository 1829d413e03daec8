// A document's text as korva-lsp keeps it: the file's CP437 bytes, and
// where its lines start as LSP counts them, so that an LSP position and a
// byte offset convert both ways. See note [editor text].
//
// note [editor text]: the editor holds the file decoded as CP437 and sends
// its text in UTF-8. Each character maps back to the byte it came from
// (U+2502 to B3, the glyph U+263A to 01), a control character U+0000-U+001F
// or U+007F to itself, and one that the PC has not got, typed in the
// editor, to '?'. LSP counts a line's characters in UTF-16 units; every
// CP437 character is one, but a typed character beyond U+FFFF is two, so
// the '?' it became is kept as a wide byte that positions count twice.
// Lines end at CR LF, CR or a bare LF, as LSP ends them (KORVA's line reader
// ends them otherwise: see checker/text_position.h).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

struct LspPosition {
  size_t line = 0;
  size_t character = 0;  // UTF-16 units from the line's start
  bool operator==(const LspPosition&) const = default;
};

// The CP437 bytes of the editor's `utf8`, appended to *bytes; the offsets in
// *bytes of its wide bytes appended to *wide.
void AppendEditorText(std::string_view utf8, std::string* bytes, std::vector<size_t>* wide);

// The UTF-8 in which an editor holds the CP437 `bytes` (for tests and for
// text sent back to the editor).
std::string EditorTextOf(std::string_view bytes);

class DocumentText {
 public:
  // The whole text, from the editor's UTF-8.
  void Assign(std::string_view utf8);
  // The whole text as the file's own bytes, as a file on disk has it.
  void AssignBytes(std::string bytes);
  // Replaces the bytes [begin, end) by the editor's `utf8`; begin <= end <=
  // size.
  void Replace(size_t begin, size_t end, std::string_view utf8);

  const std::string& bytes() const { return bytes_; }

  // The offset of `position`; false when its line is past the last line. A
  // character past its line's end stands at the end, as LSP says; one
  // inside a wide byte at that byte.
  bool OffsetAt(LspPosition position, size_t* offset) const;
  // The position of the byte at `offset` (at most the size).
  LspPosition PositionOf(size_t offset) const;
  // How many lines LSP counts: one more than the line ends.
  size_t lines() const;

 private:
  // The offsets at which the lines start, found again after a change.
  const std::vector<size_t>& LineStarts() const;
  // Where the line that starts at line_starts_[line] ends, before its end.
  size_t LineEnd(size_t line) const;
  // The wide bytes in [begin, end).
  size_t WideBytes(size_t begin, size_t end) const;

  std::string bytes_;
  std::vector<size_t> wide_;  // in order
  mutable std::vector<size_t> line_starts_;
  mutable bool lines_found_ = false;
};
