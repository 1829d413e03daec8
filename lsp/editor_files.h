// The files of one check as the editor has them: a name that leads to an
// open document gives its unsaved bytes, any other the file on disk, found
// and kept as korvacheck finds and keeps them (checker/checked_files.h). A
// name leads to a document as KORVA finds files: DOS-style, in any case,
// relative to the current directory, which the server makes the compile
// folder; a document not yet saved is found in any case too.
//
// Every path it gives is absolute, as the documents' are, so that an
// include is known by one path whichever way it is named.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "checker/checked_files.h"
#include "checker/include_files.h"
#include "lsp/open_documents.h"

class EditorFiles : public IncludeFiles {
 public:
  explicit EditorFiles(const OpenDocuments* documents);

  bool OpenForReading(std::string_view name, TextReader* reader) override;
  int TakeFailure() override { return disk_.TakeFailure(); }
  std::string_view opened_path() const override { return opened_path_; }
  FileId opened_id() const override { return opened_id_; }
  DirectoryListings* listings() override { return disk_.listings(); }

  // The open document that `name` leads to; null when it leads to none.
  const OpenDocument* DocumentNamed(std::string_view name);

  // The absolute path of each name opened, by the name.
  const std::map<std::string, std::string, std::less<>>& opened() const { return opened_; }

 private:
  const OpenDocuments* documents_;
  CheckedFiles disk_;
  std::string folder_;  // the current directory, with a slash at its end
  std::string opened_path_;
  FileId opened_id_;
  std::map<std::string, std::string, std::less<>> opened_;
};

// Whether two names are one when the case of their letters is not looked
// at, as DOS's names are.
bool SameIgnoringCase(std::string_view a, std::string_view b);
