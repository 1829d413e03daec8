#include "decompiler/decompile_lines.h"

#include <bit>
#include <cstdint>
#include <cstring>

#include "base/text_sink.h"
#include "decompiler/decompile_observer.h"
#include "decompiler/escape_reader.h"
#include "decompiler/line_pass.h"
#include "platform/text_file.h"
#include "vocab/control_bytes.h"
#include "vocab/display_texts.h"

namespace {

// The length of the run of ordinary bytes at the start of [p, end). Every
// code byte is below 28, so eight bytes at a time are searched for the first
// byte below 28, which is exact; the rare ordinary one below 28 (a tab, a
// NUL) is stepped over. Runs are short and of any length, and a byte loop
// would mispredict its end every time.
size_t OrdinaryRun(const char* p, const char* end) {
  constexpr uint64_t kOnes = 0x0101010101010101u;
  const char* q = p;
  while (end - q >= 8) {
    uint64_t word;
    memcpy(&word, q, 8);
    uint64_t below = (word - kOnes * (kEsc + 1)) & ~word & kOnes * 0x80;
    if (below == 0) {
      q += 8;
      continue;
    }
    // The byte first in memory. On a big-endian machine it may be a 28
    // flagged by a borrow, which is ordinary and stepped over.
    int bit = std::endian::native == std::endian::little ? std::countr_zero(below)
                                                         : std::countl_zero(below);
    q += bit / 8;
    if (IsCodeByte(*q)) return static_cast<size_t>(q - p);
    ++q;
  }
  while (q < end && !IsCodeByte(*q)) ++q;
  return static_cast<size_t>(q - p);
}

// Appends source text for display byte `at`; the observer, if any, hears of
// what does not fit.
void AppendText(std::string_view text, size_t at, Line* source, DecompileObserver* observer) {
  size_t room = Line::kMax - source->size();
  if (observer && text.size() > room) observer->SourceCut(at, text.size() - room);
  source->Append(text);
}

}  // namespace

size_t DecompileLine(std::string_view display_line, TextWriter* output,
                     DecompileObserver* observer) {
  Line source;
  size_t pos = 0;
  const size_t size = display_line.size();
  const char* end = display_line.data() + size;
  while (pos < size) {
    // Ordinary bytes go over in runs. A line that has grown past the long
    // mark ends after the next ordinary byte, which the run stops at.
    size_t run = OrdinaryRun(display_line.data() + pos, end);
    while (run > 0) {
      size_t take = source.size() > kLongSourceLine ? 1 : kLongSourceLine + 1 - source.size();
      if (take > run) take = run;
      AppendText(display_line.substr(pos, take), pos, &source, observer);
      pos += take;
      run -= take;
      if (source.size() > kLongSourceLine) {
        if (observer) observer->LineBroken(pos - 1);
        output->WriteLine(source);
        source.Clear();
      }
    }
    if (pos == size) break;
    char b = display_line[pos];
    size_t start = pos;
    std::string_view text;
    if (b == kEsc) {
      // Read on its own first, so that the observer hears the whole text;
      // by the grammar alone, which the common sequences are checked against.
      Line sequence;
      ReadEscapeSequence(display_line, &sequence, &pos);
      if (observer) observer->Code(start, pos < size ? pos + 1 : size, sequence);
      AppendText(sequence, start, &source, observer);
      ++pos;
      continue;
    }
    if (b == kCtrlF || b == kCtrlK) {
      // The next byte is the letter, whatever it is; a letter no keyword
      // has takes the code with it. A code that ends the line has no letter
      // and stays as it is, so compiling the source gives it back.
      ++pos;
      text = pos < size ? LetterText(b, display_line[pos]) : display_line.substr(start, 1);
    } else {
      text = SingleCodeText(b);
    }
    if (observer) observer->Code(start, pos < size ? pos + 1 : size, text);
    AppendText(text, start, &source, observer);
    ++pos;
  }
  output->WriteLine(source);
  return pos + 1;
}

void DecompileText(std::string_view display, std::string* source, std::string* console) {
  StringSink progress(console);
  TextReader input;
  input.OpenMemory(display);
  TextWriter output;
  output.OpenMemory(source);
  DecompileLines(&input, &output, &progress);
  output.Close();
}

namespace {

// Decompiles each line of `input` with decompile_next(), which gives the
// position its scan reached, and shows the progress.
template <class DecompileNext>
void DecompileEachLine(TextReader* input, TextSink* console, DecompileNext decompile_next) {
  while (!input->AtEnd()) {
    // The dot follows each line whose scan ends at a multiple of 5: lines of
    // 4, 9, 14 ... bytes. The dots measure lengths, not a count of lines.
    if (decompile_next() % 5 == 0) console->Dot();
  }
}

}  // namespace

void DecompileLines(TextReader* input, TextWriter* output, TextSink* console,
                    DecompileObserver* observer) {
  console->Write("  Parsing the input file.");
  // The line pass gives the lines that the plain loop gives, but tells an
  // observer nothing of them.
  if (observer) {
    DecompileEachLine(input, console, [&] {
      std::string_view line = input->ReadLine();
      observer->DisplayLine(line, input->dropped());
      return DecompileLine(line, output, observer);
    });
  } else {
    DecompileEachLine(input, console, [&] { return DecompileNextLineInOnePass(input, output); });
  }
  console->WriteLine("Done!");
  console->WriteLine();
}
