// The documents open in the editor, by URI, each with the text the editor
// holds, which may not be saved yet.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "lsp/text_positions.h"

struct OpenDocument {
  std::string uri;
  std::string path;  // on disk; empty for a URI that names no file
  int64_t version = 0;
  DocumentText text;
};

class OpenDocuments {
 public:
  // The document `uri` opened with the editor's `utf8`, or opened again.
  OpenDocument* Opened(std::string_view uri, int64_t version, std::string_view utf8);
  // The open document `uri`; null when it is not open.
  OpenDocument* Find(std::string_view uri);
  // Forgets the document `uri`; false when it was not open.
  bool Closed(std::string_view uri);

  // The open document whose path is `path`; null when none is.
  const OpenDocument* AtPath(std::string_view path) const;

  const std::map<std::string, OpenDocument, std::less<>>& all() const { return documents_; }

 private:
  std::map<std::string, OpenDocument, std::less<>> documents_;
};
