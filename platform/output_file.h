// The output file of a run, written so that a run that fails half-way leaves
// nothing half-written where the user's old file stood.
//
// A regular file is written under a temporary name beside it and renamed
// over it only when the run has ended well; a fatal error, a signal or a
// run that ends with a failure removes the temporary file and the old one
// stays as it was. A new file made under its own name goes the same way.
// What exists under the name and is no regular file (a device such as
// /dev/null) is written directly, and so is a file with more than one name,
// so that every name keeps leading to the new contents, and a file that may
// be written but not renamed over. A file that this user may not write is
// refused, and so is a symbolic link that leads to no file (see note [links
// to the output] in output_file.cc).
#pragma once

#include <array>
#include <string_view>

#include "platform/file_system.h"

// Creates the output `name` for writing and gives its descriptor. False when
// that fails, with the errno value in *error: ENOENT when a directory of the
// name is missing, ENOTDIR when a part of it is a file, EEXIST when it is a
// symbolic link to no file. The name is looked for in `listings` as
// FindDosPath does.
bool CreateOutputFile(std::string_view name, int* fd, int* error,
                      DirectoryListings* listings = nullptr);

// Puts the finished output in place, once its descriptor is closed. A
// failure is an I/O failure of "CloseFile".
void CommitOutputFile();

// Whether the output is written under a temporary name, which a run that
// ends early removes.
bool OutputIsTemporary();

// Removes an unfinished output: the temporary file, or a new file made in
// place; false when there is none, as for a file written in place. Safe in
// a signal handler; the clean-up of a run that ends early calls it.
bool DiscardOutputFile();

// Whether the output `name` leads to a terminal, such as /dev/tty or
// /dev/stdout on one.
bool OutputIsATerminal(std::string_view name);

// The regular file that standard output writes; not valid for a terminal, a
// pipe or a device, which no read can replace.
FileId StandardOutputFileId();

// The files that the run writes, by identity, which it must never read (an
// include of one would grow as it is read): the one that CreateOutputFile
// replaces and the one it writes or, when the run has created no output
// file, the regular file that standard output is. Ids that are not valid
// where there is none.
std::array<FileId, 2> RunOutputIds();
