// What korvaview tells of a file on the way, each notice worded here once
// and said through the tool's messages:
//
//   korvaview: news.src: include file 'menu.inc' not found
//   korvaview: news.src: include file 'page.txt' is the output; it is not read
//   korvaview: art.ans: SAUCE record: width 0; the record is not used
//   korvaview: art.ans: the SAUCE record asks for code page 866; drawn in code page 437
#pragma once

#include <string>
#include <string_view>

#include "art/sauce.h"
#include "viewer/source_stream.h"

class InputFile;
class ToolMessages;

class FileNotices : public SourceIncludes {
 public:
  // `tell`: false for a file read again, as for the second pass of an
  // image, whose notices were told the first time.
  FileNotices(ToolMessages* messages, const std::string& path, bool tell = true)
      : messages_(messages), path_(path), tell_(tell) {}

  void IncludeNotFound(std::string_view name) override;
  // Ends the run, with status 2: its output is refused.
  void IncludeIsTheOutput(std::string_view name) override;

  // The SAUCE record of `input`, when it has one that holds together; a
  // broken one is told, and not used. A code page that its font name asks
  // for and the screen is not drawn in is told too.
  bool UsableSauce(InputFile* input, SauceRecord* record);

 private:
  // Says a notice about the file, when it is told.
  void Tell(const std::string& notice);

  ToolMessages* messages_;
  const std::string& path_;
  bool tell_;
};
