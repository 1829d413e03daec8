#include "decompiler/decompile_lines.h"

#include "decompiler/escape_reader.h"
#include "platform/console.h"
#include "platform/control_bytes.h"
#include "platform/text_file.h"
#include "vocab/display_texts.h"

size_t DecompileLine(const Line& display_line, TextWriter* output) {
  Line source_line;
  bool last_was_code = false;
  size_t pos = 0;
  while (pos < display_line.size()) {
    char b = display_line[pos];
    last_was_code = IsCodeByte(b);
    if (!last_was_code) {
      source_line.Append(b);
    } else if (b == kCtrlF || b == kCtrlK) {
      // The next byte is the letter, whatever it is; a letter no keyword
      // has takes the code with it. A code that ends the line has no letter
      // and stays as it is, so compiling the source gives it back.
      ++pos;
      if (pos < display_line.size())
        source_line.Append(LetterText(b, display_line[pos]));
      else
        source_line.Append(b);
    } else if (b == kEsc) {
      ReadEscapeSequence(display_line, &source_line, &pos);
    } else {
      source_line.Append(SingleCodeText(b));
    }
    ++pos;
    if (source_line.size() > kLongSourceLine && !last_was_code) {
      output->WriteLine(source_line);
      source_line.Clear();
    }
  }
  output->WriteLine(source_line);
  return pos + 1;
}

bool DecompileLines(TextReader* input, TextWriter* output, Console* console) {
  console->Write("  Parsing the input file.");
  Line display_line;
  while (!input->AtEnd()) {
    input->ReadLine(&display_line);
    // The dot follows each line whose scan ends at a multiple of 5: lines of
    // 4, 9, 14 ... bytes. The dots measure lengths, not a count of lines.
    if (DecompileLine(display_line, output) % 5 == 0) console->Dot();
  }
  console->WriteLine("Done!");
  console->WriteLine();
  return true;
}
