#include "viewer/file_notices.h"

#include "base/printable.h"
#include "platform/fatal.h"
#include "platform/tool_messages.h"
#include "viewer/input_file.h"

void FileNotices::IncludeNotFound(std::string_view name) {
  messages_->SayAbout(path_, "include file '" + Printable(name) + "' not found");
}

void FileNotices::IncludeIsTheOutput(std::string_view name) {
  messages_->SayAbout(path_,
                      "include file '" + Printable(name) + "' is the output; it is not read");
  EndRun(2);
}

bool FileNotices::UsableSauce(InputFile* input, SauceRecord* record) {
  std::string reason;
  switch (input->Sauce(record, &reason)) {
    case SauceStatus::kRecord: return true;
    case SauceStatus::kBroken:
      messages_->SayAbout(path_, reason + "; the record is not used");
      break;
    case SauceStatus::kNoRecord: break;
  }
  return false;
}
