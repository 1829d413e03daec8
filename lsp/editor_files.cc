/*
 * Gives a check its files, from an open document where the name leads to one and from disk
 * otherwise. OpenForReading asks DocumentNamed, which remembers the answer for each name, and then
 * records the path and id of what it opened for the accessors. Pointers to the open documents are
 * kept, so those must stay open for as long as this object is used.
 */
#include "lsp/editor_files.h"

#include <unistd.h>

#include <utility>

#include "base/ascii.h"
#include "lsp/compile_folder.h"

EditorFiles::EditorFiles(const OpenDocuments* documents, std::string folder)
    : documents_(documents), folder_(std::move(folder)) {
  for (const auto& [uri, document] : documents_->all()) {
    // A document without a valid id is left out of on_disk_ and can be found only by its path.
    FileId id = FindFileId(document.path);
    if (id.valid) on_disk_.push_back({id, &document});
  }
}

const OpenDocument* EditorFiles::DocumentNamed(std::string_view name) {
  auto known = named_.find(name);
  if (known != named_.end()) return known->second;
  const OpenDocument* document = FindDocument(name);
  // A null is kept too, so a name that leads to no document is searched for once.
  named_.emplace(std::string(name), document);
  return document;
}

const OpenDocument* EditorFiles::FindDocument(std::string_view name) {
  char found[kMaxPath];
  Lookup lookup = FindDosPath(name, found, disk_.listings());
  // A file that is merely not found goes on, since an unsaved document may have that path.
  if (lookup == Lookup::kPathNotFound) return nullptr;
  std::string path = AbsolutePath(folder_, found);
  if (const OpenDocument* document = documents_->AtPath(path)) return document;
  if (lookup == Lookup::kFound) {
    // The same file by another path, such as through a link to its folder.
    FileId id = on_disk_.empty() ? FileId() : FindFileId(found, disk_.listings());
    for (const auto& [document_id, document] : on_disk_)
      if (document_id == id) return document;
    return nullptr;
  }
  // Not on disk: a document not saved yet, named in any case, as KORVA
  // would find it once it is.
  size_t slash = path.rfind('/');
  // The slash stays with the folder: "/src/inc/A.SRC" splits into "/src/inc/" and "A.SRC".
  std::string_view folder = std::string_view(path).substr(0, slash + 1);
  std::string_view file = std::string_view(path).substr(slash + 1);
  for (const auto& [uri, document] : documents_->all()) {
    std::string_view other = document.path;
    // The sizes are compared first because substr throws when it starts past the end, as it could
    // for a shorter path.
    if (other.size() == path.size() && other.substr(0, slash + 1) == folder &&
        SameIgnoringCase(other.substr(slash + 1), file))
      return &document;
  }
  return nullptr;
}

bool EditorFiles::OpenForReading(std::string_view name, TextReader* reader) {
  if (const OpenDocument* document = DocumentNamed(name)) {
    // Drops a failure that disk_ may still hold, so that it is not reported for a name the
    // editor's text answers.
    disk_.TakeFailure();
    opened_path_ = document->path;
    opened_id_ = FindFileId(document->path);
    reader->OpenMemory(document->text.bytes());
  } else {
    // Returns before anything is recorded, so opened() lists only names that did open.
    if (!disk_.OpenForReading(name, reader)) return false;
    opened_path_ = AbsolutePath(folder_, disk_.opened_path());
    opened_id_ = disk_.opened_id();
  }
  opened_[std::string(name)] = opened_path_;
  if (opened_id_.valid) opened_ids_.insert({opened_id_.dev, opened_id_.ino});
  return true;
}
