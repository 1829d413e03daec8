// How the GNU-style tools, korvacheck and korvaview, answer a wrong command
// line: one line on standard error that says what is wrong, one that says
// where to read more, and exit status 2, not the whole usage text:
//
//   korvacheck: unrecognized option '--bogus'
//   Try 'korvacheck --help' for more information.
#pragma once

#include <string_view>

// Lets getopt, which names the program by argv[0] in the messages it writes
// itself, name it as the tool's own messages do, whatever path ran it.
void NameInOptionMessages(char** argv, const char* program);

// Writes "PROGRAM: MESSAGE" and the line that points to --help; with no
// message, as after one that getopt wrote, only the latter.
void WrongUsage(const char* program, std::string_view message = {});
