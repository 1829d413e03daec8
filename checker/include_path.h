// Includes that reach outside the board's own files: the current directory
// and what lies below it. KORVA copies whatever file it can read into the
// screen, for every caller to see, so a screen pack from someone else could
// show callers the sysop's password file or the environment of the BBS.
#pragma once

#include <string>
#include <string_view>

class DirectoryListings;

// Why the include file `name`, found as KORVA finds it in `listings`, lies
// outside the board's files ("is named by an absolute path"); empty when it
// does not.
std::string OutsideTheBoard(std::string_view name, DirectoryListings* listings = nullptr);
