/*
 * Holds the console texts and sample data the end-to-end tests expect of korva and unkorva, and
 * runs either program against them. Korva() and Unkorva() supply the facts; ExpectRefused and
 * ExpectDialogue join them with a case's own text into the whole expected console output. Both
 * then hand over to ExpectRun, which prepares a new TempDir, runs the program in it and compares
 * status, console and files.
 */
#include "e2e/dos_program.h"

#include <gtest/gtest.h>

#include <cctype>

#include "e2e/run_program.h"
#include "test_helpers.h"

std::string Compiling(const std::string& in, const std::string& out, bool ansi) {
  // The second piece completes the word "with": for `ansi` false, "with" and "out ANSI codes
  // enabled." join to "without ANSI codes enabled."
  return "  Compiling " + in + " -> " + out + " with" +
         (ansi ? " ANSI codes enabled." : "out ANSI codes enabled.") + "\n";
}

std::string Decompiling(const std::string& in, const std::string& out) {
  return "Decompiling " + in + " -> " + out + ".\n\n";
}

std::string Upper(std::string name) {
  // toupper is undefined for negative values other than EOF, and a plain char above 0x7F may be
  // negative, hence the cast to unsigned char.
  for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return name;
}

std::string DosProgram::BeforeChecks(const std::string& in, const std::string& out) const {
  // This condition and the one in AfterChecks must stay opposites, so that joining both results
  // gives the announcement exactly once for either program.
  return announces_before_checks ? announcement(in, out) : "";
}

std::string DosProgram::AfterChecks(const std::string& in, const std::string& out) const {
  return announces_before_checks ? "" : announcement(in, out);
}

const DosProgram& Korva() {
  // Initialised by position: the values must follow the field order of DosProgram, and since most
  // are strings, two swapped ones would still compile.
  static const DosProgram korva = {
      "Korva",
      KORVA_PATH,
      "\nKORVA: Solvane Embedded Code Compiler - version 1.00\n"
      "Turns Solvane source files into display files.\n\n",
      "Next time, use the syntax:\n"
      "  KORVA in_file out_file /a /o\n"
      "    Where:  in_file  = name of the file to be processed\n"
      "            out_file = name of resulting file\n"
      "            /a       = ANSI codes to be included\n"
      "            /o       = overwrite existing output file without question\n"
      "\n",
      "src",
      "ans",
      "  Output file exists, overwrite it (y/n)? ",
      "Hi [username], [RED][BLUEBK]alert[reset]!" CRLF "[CLS]bye",
      "Hi \x06"
      "A, alert!" CRLF
      "\x0c"
      "bye" CRLF,
      "  Parsing the input fileDone!\n\n",
      // Upper-cased, and without ANSI codes unless /a asks for them.
      [](const std::string& in, const std::string& out) {
        return Compiling(Upper(in), Upper(out), false);
      },
      false,
  };
  return korva;
}

const DosProgram& Unkorva() {
  static const DosProgram unkorva = {
      "Unkorva",
      UNKORVA_PATH,
      "\nUNKORVA: Solvane Embedded Code Decompiler - version 1.00\n"
      "Turns Solvane display files back into source files.\n\n",
      "Next time, use the syntax:\n"
      "  UNKORVA in_file out_file\n"
      "    Where:  in_file  = name of the file to be processed\n"
      "            out_file = name of resulting file\n"
      "\n",
      "ans",
      "src",
      " Output file exists, overwrite it (y/n)? ",
      "Hi \x06"
      "a, " ESC "[31;44malert" ESC "[0m!" CRLF
      "\x0c"
      "bye" CRLF,
      "Hi [USERNAME], [RED][BLUEBK]alert[RESET]!" CRLF "[CLS]bye" CRLF,
      // The second line, of 4 bytes, ends its scan at 5: one dot.
      "  Parsing the input file..Done!\n\n",
      Decompiling,
      true,
  };
  return unkorva;
}

void MakeRunDirectory(const DosProgram& program, const TempDir& dir) {
  dir.Write(program.Input("in"), program.sample);
  dir.Write(program.Output("old"), "old");
  MakeRefusalEntries(dir, program.Input("in"), program.Input("link"));
}

namespace {

// Runs `program` in a directory of MakeRunDirectory: the console text is
// `console` whole, the input and old.<output> stay as they were, and
// new.<output> is made with the bytes `made`, or not at all.
void ExpectRun(const DosProgram& program, const char* what, const std::vector<std::string>& args,
               const std::string& input, const std::string& console,
               const std::optional<std::string>& made) {
  TempDir dir;
  MakeRunDirectory(program, dir);
  RunResult r = RunProgram(program.path, args, dir.path(), input);
  EXPECT_EQ(r.status, 0) << what;
  EXPECT_EQ(r.out, console) << what;
  EXPECT_EQ(dir.Read(program.Input("in")), program.sample) << what;
  EXPECT_EQ(dir.Read(program.Output("old")), "old") << what;
  // A new output gets its name upper-cased, so for korva "new.ans" is looked for as "NEW.ANS",
  // while the existing old.ans keeps its lower-case name.
  const std::string made_name = Upper(program.Output("new"));
  EXPECT_EQ(dir.Exists(made_name), made.has_value()) << what;
  // An empty string in `made` still demands a file, one of no bytes; only nullopt means no file.
  if (made) {
    EXPECT_EQ(Hex(dir.Read(made_name)), Hex(*made)) << what;
  }
}

}  // namespace

void ExpectRefused(const DosProgram& program, const Refusal& c) {
  // No usage text is expected here, and an announcement shown before the refusal has to be part of
  // `c.console`.
  ExpectRun(program, c.what, c.args, c.input, program.banner + c.console, std::nullopt);
}

void ExpectDialogue(const DosProgram& program, const DialogueRun& c) {
  ExpectRun(program, c.what, c.args, c.input, program.banner + program.usage + c.console, c.made);
}
