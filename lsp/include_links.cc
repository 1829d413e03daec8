#include "lsp/include_links.h"

#include <filesystem>
#include <memory>

#include "lsp/source_tokens.h"
#include "platform/file_system.h"
#include "platform/text_file.h"
#include "vocab/keyword_table.h"

namespace {

// The absolute path of the file that `token` includes, when KORVA would
// open it: as the compiler does, through `files`, so that an unsaved
// document counts; its path is where the name leads from here.
bool ResolveInclude(std::string_view document, const SourceToken& token, FileSystem* files,
                    IncludeLink* link) {
  IncludeName include = FindIncludeName(document, token);
  auto reader = std::make_unique<TextReader>();
  if (include.cut || !files->OpenForReading(include.name, reader.get())) return false;
  char path[kMaxPath];
  FindDosPath(include.name, path);
  link->begin = include.begin;
  link->end = include.end;
  std::error_code error;
  std::filesystem::path absolute = std::filesystem::absolute(path, error);
  if (error) return false;
  link->path = absolute.lexically_normal().string();
  return true;
}

}  // namespace

std::vector<IncludeLink> FindIncludeLinks(std::string_view document, FileSystem* files) {
  std::vector<IncludeLink> links;
  for (const SourceToken& token : FindSourceTokens(document)) {
    IncludeLink link;
    if (token.keyword == kInclude && ResolveInclude(document, token, files, &link))
      links.push_back(link);
  }
  return links;
}

bool FindIncludeAt(std::string_view document, size_t offset, FileSystem* files, IncludeLink* link) {
  std::vector<SourceToken> tokens = FindSourceTokens(document);
  const SourceToken* token = TokenAt(tokens, offset);
  return token != nullptr && token->keyword == kInclude &&
         ResolveInclude(document, *token, files, link);
}
