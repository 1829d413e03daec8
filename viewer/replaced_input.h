// The rule that keeps korvaview from writing over what it reads, for every
// run that writes an output file.
#pragma once

#include <string>
#include <vector>

// Whether writing the output file `output` would replace one of the files
// to read: it has the same name, or leads to the same file by another name
// or a link, or, for an input of "-", is the file that standard input
// reads. False when there is no output file. The message that names the
// first such input, after the output's name, in *message:
//
//   the output would replace the file read from standard input
bool OutputWouldReplaceAnInput(const char* output, const std::vector<std::string>& inputs,
                               std::string* message);
