#include "lsp/editor_files.h"

#include <unistd.h>

#include <filesystem>

#include "base/ascii.h"
#include "lsp/compile_folder.h"

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (UpperCaseByte(a[i]) != UpperCaseByte(b[i])) return false;
  return true;
}

EditorFiles::EditorFiles(const OpenDocuments* documents) : documents_(documents) {
  std::error_code error;
  folder_ = std::filesystem::current_path(error).string();
  if (folder_.empty() || folder_.back() != '/') folder_ += '/';
}

const OpenDocument* EditorFiles::DocumentNamed(std::string_view name) {
  char found[kMaxPath];
  Lookup lookup = FindDosPath(name, found, disk_.listings());
  if (lookup == Lookup::kPathNotFound) return nullptr;
  std::string path = AbsolutePath(folder_, found);
  if (const OpenDocument* document = documents_->AtPath(path)) return document;
  if (lookup == Lookup::kFound) return nullptr;
  // Not on disk: a document not saved yet, named in any case, as KORVA
  // would find it once it is.
  size_t slash = path.rfind('/');
  std::string_view folder = std::string_view(path).substr(0, slash + 1);
  std::string_view file = std::string_view(path).substr(slash + 1);
  for (const auto& [uri, document] : documents_->all()) {
    std::string_view other = document.path;
    if (other.size() == path.size() && other.substr(0, slash + 1) == folder &&
        SameIgnoringCase(other.substr(slash + 1), file))
      return &document;
  }
  return nullptr;
}

bool EditorFiles::OpenForReading(std::string_view name, TextReader* reader) {
  if (const OpenDocument* document = DocumentNamed(name)) {
    disk_.TakeFailure();
    opened_path_ = document->path;
    opened_id_ = FindFileId(document->path);
    reader->OpenMemory(document->text.bytes());
  } else {
    if (!disk_.OpenForReading(name, reader)) return false;
    opened_path_ = AbsolutePath(folder_, disk_.opened_path());
    opened_id_ = disk_.opened_id();
  }
  opened_[std::string(name)] = opened_path_;
  return true;
}
