// What people type first to learn how a program is used: a command line of
// exactly one argument that is --help, -h or /? (the DOS way) asks for the
// syntax, --version or -V for the version. Any other command line, also one
// of these with more arguments after it, starts a run as usual.
#pragma once

#include <string_view>

class Console;

enum class HelpAsked { kNo, kSyntax, kVersion };

HelpAsked HelpAskedBy(int argc, char** argv);

// Answers a command line that asks for help, after the banner: the syntax,
// as `syntax` writes it, or the `version` line; then ends the run with
// status 0. Returns when the command line asks for neither.
void AnswerHelp(int argc, char** argv, Console* console, void (*syntax)(Console*),
                std::string_view version);
