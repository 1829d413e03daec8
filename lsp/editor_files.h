// The files of one check as the editor has them: a name that leads to an
// open document gives its unsaved bytes, any other the file on disk, found
// and kept as korvacheck finds and keeps them (checker/checked_files.h). A
// name leads to a document as KORVA finds files: DOS-style, in any case,
// relative to the current directory, which the server makes the compile
// folder; a document not yet saved is found in any case too, and one on
// disk by any path that leads to its file.
//
// Every path it gives is absolute, as the documents' are, so that an
// include is known by one path whichever way it is named.
#pragma once

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "checker/checked_files.h"
#include "checker/include_files.h"
#include "lsp/open_documents.h"

class EditorFiles : public IncludeFiles {
 public:
  // The files of a check in `folder`, the current directory, as the server
  // names it (ending in a slash).
  EditorFiles(const OpenDocuments* documents, std::string folder);

  bool OpenForReading(std::string_view name, TextReader* reader) override;
  int TakeFailure() override { return disk_.TakeFailure(); }
  std::string_view opened_path() const override { return opened_path_; }
  FileId opened_id() const override { return opened_id_; }
  DirectoryListings* listings() override { return disk_.listings(); }

  // Takes the includes on disk from `store`, and keeps those read there.
  void KeepAcrossChecks(IncludeStore* store) { disk_.KeepAcrossChecks(store); }

  // The open document that `name` leads to; null when it leads to none.
  const OpenDocument* DocumentNamed(std::string_view name);

  // The absolute path of each name opened, by the name.
  const std::map<std::string, std::string, std::less<>>& opened() const { return opened_; }
  // The ids of the files on disk opened.
  const std::set<std::pair<dev_t, ino_t>>& opened_ids() const { return opened_ids_; }

 private:
  const OpenDocument* FindDocument(std::string_view name);

  const OpenDocuments* documents_;
  CheckedFiles disk_;
  std::string folder_;
  // The open documents that are on disk, by their files' ids.
  std::vector<std::pair<FileId, const OpenDocument*>> on_disk_;
  // What DocumentNamed found for each name, as a check asks again and again.
  std::map<std::string, const OpenDocument*, std::less<>> named_;
  std::string opened_path_;
  FileId opened_id_;
  std::map<std::string, std::string, std::less<>> opened_;
  std::set<std::pair<dev_t, ino_t>> opened_ids_;
};
