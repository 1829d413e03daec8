/*
 * Plays a display file, or a source compiled line by line, on a comparison of the DOS console and
 * a VT100 terminal, and words the difference it ends with as one warning. A display file is read
 * for its setup, again to be played, and a third time, only when the screens differ, to turn the
 * byte offset of the cause into a line and column. A source instead notes the line at which the
 * count of partings changes. When the two screens agree, nothing is added and the result is still
 * true.
 */
#include "checker/terminal_check.h"

#include <string_view>

#include "art/sauce.h"
#include "base/text_sink.h"
#include "checker/checked_files.h"
#include "checker/source_bytes.h"
#include "checker/text_position.h"
#include "compiler/compile_lines.h"
#include "compiler/compile_state.h"
#include "platform/text_file.h"
#include "screen/caller_profile.h"
#include "screen/terminal_difference.h"

namespace {

// Why the two show the file differently, in words for the sysop.
std::string Cause(const TerminalDifference& difference) {
  using Cause = TerminalDifference::Cause;
  std::string bytes = Visible(difference.bytes);
  switch (difference.cause) {
    case Cause::kFullRowLineEnd:
      return "a full row ended by a line end: the DOS console has gone on to the next row at "
             "the last column, and the line end moves down once more";
    case Cause::kMoveAfterFullRow:
      return "a move right (" + bytes +
             ") after a full row: the DOS console makes it on the next row, a VT100 terminal "
             "on the full one";
    case Cause::kAfterFullRow:
      return bytes +
             " after a full row: the DOS console has gone on to the next row, a VT100 terminal "
             "is still at the last column";
    case Cause::kFullRow:
      return "a full row: the DOS console goes on to the next row at once, a VT100 terminal "
             "with the next character";
    case Cause::kNul:
      return "a NUL, which the DOS console shows as a blank and a VT100 terminal skips";
    case Cause::kTabByte:
      return "a TAB, which the DOS console writes as spaces and a VT100 terminal moves over";
    case Cause::kScroll:
      return "a line feed that scrolls: the two bring in the new row in other colours";
    case Cause::kClear:
      return "a clear (" + bytes +
             ") that homes the cursor on the DOS console and leaves it where it is on a VT100 "
             "terminal";
    case Cause::kBrightColours:
      return "colours the PC's console lacks (" + bytes + "): SGR 90-107 change nothing there";
    case Cause::kExtendedColours:
      return "colours the PC's console lacks (" + bytes +
             "): 256 colours and RGB change nothing there";
    case Cause::kColours: return "a colour sequence that the two read differently (" + bytes + ")";
    case Cause::kLineSequence:
      return bytes +
             ", which a VT100 terminal takes for deleting lines and the DOS console for ANSI music";
    case Cause::kSequence: return "the sequence " + bytes + ", which the two do differently";
    case Cause::kCode:
      return "what the BBS writes for its code " + bytes +
             " (a prompt, or the caller's data), which the two show differently";
    case Cause::kByte: return "the byte " + bytes + ", which the two show differently";
  }
  // The switch has no default, so a compiler that warns of unhandled enum values can point out a
  // cause added without its words.
  return std::string();
}

std::string WarningText(const TerminalDifference& difference) {
  std::string cell =
      "row " + std::to_string(difference.row) + ", column " + std::to_string(difference.column);
  // The first screen goes unnamed: "row 3, column 5" on screen 1 becomes "row 3, column 5 of
  // screen 2 (after a clear)" on the next.
  if (difference.screen > 1)
    cell += " of screen " + std::to_string(difference.screen) + " (after a clear)";
  return "the DOS console and a VT100 terminal show this file differently from " + cell + ": " +
         Cause(difference);
}

// The setup that korvaview shows the display file at `path` in: its SAUCE
// record's, which the file's last bytes hold.
bool SetupOf(SourceBytes* file, ScreenSetup* setup, std::string* error) {
  std::string tail;
  uint64_t size = 0;
  if (!file->ReadPieces(
          [&](std::string_view piece) {
            // Counted over the whole file, as ReadSauce is given the full size along with the last
            // bytes.
            size += piece.size();
            tail += piece;
            // Cut back only past twice the tail's size, so that small pieces do not each shift the
            // buffer. Between cuts it can hold more than one tail, and the excess is taken off
            // once the reading is done.
            if (tail.size() > 2 * kSauceTailSize) tail.erase(0, tail.size() - kSauceTailSize);
            return true;
          },
          error))
    return false;
  std::string_view last(tail);
  if (last.size() > kSauceTailSize) last.remove_prefix(last.size() - kSauceTailSize);
  SauceRecord record;
  std::string broken;
  // Any status but kRecord gives the setup of a file without a record; it does not fail the check.
  bool has_record = ReadSauce(last, size, &record, &broken) == SauceStatus::kRecord;
  *setup = SetupFor(SetupChoices(), has_record ? &record : nullptr);
  return true;
}

}  // namespace

bool FindTerminalParting(const std::string& path, std::vector<Diagnostic>* found,
                         std::string* error) {
  FileBytes file(path);
  ScreenSetup setup;
  if (!SetupOf(&file, &setup, error)) return false;
  CallerProfile profile;
  TerminalComparison comparison(&profile, setup, kDosTerminal, kVt100Terminal);
  // Play can end the reading early by returning false. That is no failure: ReadPieces still
  // returns true, and Finish tells whether there is a difference.
  if (!file.ReadPieces([&](std::string_view piece) { return comparison.Play(piece); }, error))
    return false;
  TerminalDifference difference;
  if (!comparison.Finish(&difference)) return true;
  // Where the cause is, as the line reader counts lines and columns.
  TextPosition at;
  uint64_t offset = 0;
  if (!file.ReadPieces(
          [&](std::string_view piece) {
            // Passes just the bytes before the cause. With an offset of 5 and pieces of 4 bytes,
            // the first piece passes 4 and asks for more, the second passes 1 and stops. An offset
            // of 0 passes none.
            for (size_t i = 0; i < piece.size() && offset < difference.offset; ++i, ++offset)
              at.Pass(piece[i]);
            return offset < difference.offset;
          },
          error))
    return false;
  found->push_back(Diagnostic{at.line, at.column, Warning::kTerminal, WarningText(difference)});
  return true;
}

bool FindSourceTerminalParting(SourceBytes* source, bool ansi, FileSystem* files,
                               std::vector<Diagnostic>* found, std::string* error) {
  TextReader input;
  int failure = 0;
  if (!source->OpenLines(&input, &failure, error)) return false;
  CallerProfile profile;
  TerminalComparison comparison(&profile, SetupFor(SetupChoices(), nullptr), kDosTerminal,
                                kVt100Terminal);
  // Line by line, each line's display bytes played as they are compiled
  // (those of its includes first), so that the line where the screens part
  // is known.
  StringSink no_console(nullptr);
  // One state and one comparison serve the whole source, so what a line leaves in them is there
  // for the next; only the output is set anew for each line.
  CompileState state;
  state.ansi_enabled = ansi;
  state.pass = LinePass::kOnePass;
  state.files = files;
  state.console = &no_console;
  std::string display;
  // Starting at 1 gives a difference that Finish reports without any change in the count a valid
  // line to stand at.
  size_t line = 0, parted_at = 1, partings = 0;
  bool playing = true;
  while (playing && !input.AtEnd()) {
    ++line;
    display.clear();
    TextWriter output;
    output.OpenMemory(&display);
    state.output = &output;
    output.EndLine(CompileNextLine(&input, &state));
    output.Close();
    playing = comparison.Play(display);
    if (comparison.partings() != partings) {
      partings = comparison.partings();
      parted_at = line;
    }
  }
  input.Close();
  // Looked at before the comparison is finished, so that a source whose reading failed gets an
  // error and no warning drawn from part of it.
  if (!ReadToTheEnd(failure, error)) return false;
  TerminalDifference difference;
  if (comparison.Finish(&difference))
    found->push_back(Diagnostic{parted_at, 1, Warning::kTerminal, WarningText(difference)});
  return true;
}
