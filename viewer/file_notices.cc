/*
 * Turns what is found out about one file into messages that carry its path. Notices that let the
 * run go on pass through Tell, which stays silent for a file read again; an include that is the
 * output ends the run.
 */
#include "viewer/file_notices.h"

#include "base/printable.h"
#include "platform/fatal.h"
#include "platform/tool_messages.h"
#include "screen/screen_setup.h"
#include "viewer/input_file.h"

void FileNotices::IncludeNotFound(std::string_view name) {
  Tell("include file '" + Printable(name) + "' not found");
}

void FileNotices::IncludeIsTheOutput(std::string_view name) {
  // Said without Tell, so that the reason appears even when notices are turned off.
  messages_->SayAbout(path_,
                      "include file '" + Printable(name) + "' is the output; it is not read");
  EndRun(2);
}

bool FileNotices::UsableSauce(InputFile* input, SauceRecord* record) {
  std::string reason;
  switch (input->Sauce(record, &reason)) {
    case SauceStatus::kRecord: {
      std::string code_page = CodePageNotDrawn(*record);
      if (!code_page.empty())
        Tell("the SAUCE record asks for code page " + Cp437ToEscapedUtf8(code_page) +
             "; drawn in code page " + std::string(kDrawnCodePage));
      // A code page that is not drawn is only told; the record still counts.
      return true;
    }
    case SauceStatus::kBroken: Tell(reason + "; the record is not used"); break;
    case SauceStatus::kNoRecord: break;
  }
  return false;
}

void FileNotices::Tell(const std::string& notice) {
  if (tell_) messages_->SayAbout(path_, notice);
}
