// The files of a run of korvaview, each played on a caller's screen to a
// presenter: read from the disk or standard input, or one source held in
// memory, such as an editor's unsaved text.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "viewer/input_file.h"
#include "viewer/preview_options.h"

class FileSystem;
class Presenter;
class SourceIncludes;
class ToolMessages;

// Shown once or, for an image, twice. Standard input, which cannot be
// opened again, is kept for every pass, and for each "-" after the first,
// which shows the same again.
class ShownFiles {
 public:
  ShownFiles(const PreviewOptions& options, ToolMessages* messages);

  // The one file of the run is the source `text`, compiled with its
  // includes from `files`; both outlive the shows.
  void ShowText(std::string_view text, FileSystem* files);
  // `includes` hears of every include of each source as it is compiled,
  // beside the notices.
  void set_includes_heard(SourceIncludes* includes) { includes_heard_ = includes; }
  // Once `*halt` is true, the rest of each file is not played.
  void set_halt(const bool* halt) { halt_ = halt; }

  // Shows every file once; false when one could not be read, which is told
  // when `tell`.
  bool ShowAll(Presenter* presenter, bool tell = true);

 private:
  bool Show(const std::string& path, Presenter* presenter, bool tell, std::string* error);
  bool Open(const std::string& path, std::unique_ptr<InputFile>* file, std::string* error);
  InputFile* Input(const std::string& path, std::unique_ptr<InputFile>* file);

  const PreviewOptions& options_;
  ToolMessages* messages_;
  bool again_;  // the files are read from their start more than once
  std::unique_ptr<InputFile> stdin_;
  std::string stdin_error_;  // why standard input could not be opened
  bool in_memory_ = false;
  std::string_view text_;
  FileSystem* text_files_ = nullptr;
  SourceIncludes* includes_heard_ = nullptr;
  const bool* halt_ = nullptr;
};
