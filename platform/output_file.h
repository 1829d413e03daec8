// The output file of a run, written so that a run that fails half-way leaves
// nothing half-written where the user's old file stood.
//
// A regular file is written under a temporary name beside it and renamed
// over it only when the run has ended well; a fatal error or a signal
// removes the temporary file and the old one stays as it was. What exists
// under the name and is no regular file (a device such as /dev/null) is
// written directly, and so is a file with more than one name, so that every
// name keeps leading to the new contents, and a file that may be written but
// not renamed over. A file that this user may not write is refused.
#pragma once

#include <string_view>

class DirectoryListings;

// Creates the output `name` for writing and gives its descriptor. False when
// that fails, with the errno value in *error: ENOENT when a directory of the
// name is missing. The name is looked for in `listings` as FindDosPath does.
bool CreateOutputFile(std::string_view name, int* fd, int* error,
                      DirectoryListings* listings = nullptr);

// Puts the finished output in place, once its descriptor is closed. A
// failure is an I/O failure of "CloseFile".
void CommitOutputFile();

// Whether the output is written under a temporary name, which a run that
// ends early removes.
bool OutputIsTemporary();

// Removes an unfinished output. Safe in a signal handler; the clean-up of a
// run that ends early calls it.
void DiscardOutputFile();
