// The two DOS-style programs, korva and unkorva, as their end-to-end tests
// see them: one front end (banner, the two names, refusals, the overwrite
// question, the run) told apart by the facts below, and the runs that check
// a refusal or a dialogue the same way for either.
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

struct DosProgram {
  std::string name;  // in the tests' names: "Korva"
  std::string path;
  std::string banner;
  std::string usage;  // after the banner, when the names are to be typed
  std::string input_extension, output_extension;
  std::string overwrite_question;
  // A small input, the output that a run on the command line makes of it,
  // and the console text of that run's line loop.
  std::string sample, sample_made, sample_parsed;
  // The announcement of a command-line run on `in` and `out` as given.
  std::string (*announcement)(const std::string& in, const std::string& out);
  // unkorva announces a run before its checks, also when one of them refuses
  // it; korva after they have all passed.
  bool announces_before_checks;

  std::string Input(const std::string& stem) const { return stem + "." + input_extension; }
  std::string Output(const std::string& stem) const { return stem + "." + output_extension; }
  // What a run on `in` and `out` shows before its checks pass or refuse the
  // names, and what it shows after they have passed, before the line loop:
  // the announcement is in one of the two.
  std::string BeforeChecks(const std::string& in, const std::string& out) const;
  std::string AfterChecks(const std::string& in, const std::string& out) const;
};

const DosProgram& Korva();
const DosProgram& Unkorva();

// GoogleTest names a failing case's program, and the tests' instances, by
// this.
inline void PrintTo(const DosProgram& program, std::ostream* out) { *out << program.name; }

// korva's announcement, of names as shown, with or without ANSI codes.
std::string Compiling(const std::string& in, const std::string& out, bool ansi);
// unkorva's.
std::string Decompiling(const std::string& in, const std::string& out);
// `name` upper-cased, as both programs take the names.
std::string Upper(std::string name);

// A run in a directory set up by MakeRunDirectory that is refused: after the
// banner comes `console`, the status is 0, and no file is changed or made.
struct Refusal {
  const char* what;
  std::vector<std::string> args;
  std::string input;  // standard input
  std::string console;
};
void ExpectRefused(const DosProgram& program, const Refusal& c);

// A run that asks for the names, in a directory set up by MakeRunDirectory:
// after the banner and the usage text comes `console`, the status is 0, the
// input and old.<output> stay as they were, and new.<output> is made with
// the bytes `made`, or not at all.
struct DialogueRun {
  const char* what;
  std::vector<std::string> args;  // not exactly the two names
  std::string input;              // standard input
  std::string console;
  std::optional<std::string> made;
};
void ExpectDialogue(const DosProgram& program, const DialogueRun& c);

class TempDir;
// in.<input> with the sample, old.<output> with "old", and the entries of
// MakeRefusalEntries: a directory "sub", a FIFO "fifo" and link.<input> to
// the input.
void MakeRunDirectory(const DosProgram& program, const TempDir& dir);
