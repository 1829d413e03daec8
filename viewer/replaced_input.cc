#include "viewer/replaced_input.h"

#include "base/printable.h"
#include "platform/file_system.h"

bool OutputWouldReplaceAnInput(const char* output, const std::vector<std::string>& inputs,
                               std::string* message) {
  if (!output) return false;
  for (const std::string& input : inputs) {
    bool from_standard_input = input == "-";
    if (from_standard_input ? DescriptorFileId(0) == FindFileId(output)
                            : NamesLeadToOneFile(output, input)) {
      // "-" names no file: the message says which file it is.
      *message = "the output would replace the file " +
                 (from_standard_input ? std::string("read from standard input") : Printable(input));
      return true;
    }
  }
  return false;
}
