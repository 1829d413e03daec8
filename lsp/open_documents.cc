/*
 * Keeps one entry for each open URI in a map, so a pointer to a document holds until Closed erases
 * it.
 */
#include "lsp/open_documents.h"

#include "lsp/uri.h"

OpenDocument* OpenDocuments::Opened(std::string_view uri, int64_t version, std::string_view utf8) {
  OpenDocument& document = documents_[std::string(uri)];
  document.uri = uri;
  // Opening again reuses the entry, so a path from before must not stay when the URI names no
  // file.
  if (!PathOfUri(uri, &document.path)) document.path.clear();
  document.version = version;
  document.text.Assign(utf8);
  return &document;
}

OpenDocument* OpenDocuments::Find(std::string_view uri) {
  auto it = documents_.find(uri);
  return it == documents_.end() ? nullptr : &it->second;
}

bool OpenDocuments::Closed(std::string_view uri) {
  auto it = documents_.find(uri);
  if (it == documents_.end()) return false;
  documents_.erase(it);
  return true;
}

const OpenDocument* OpenDocuments::AtPath(std::string_view path) const {
  for (const auto& [uri, document] : documents_)
    if (!document.path.empty() && document.path == path) return &document;
  return nullptr;
}
