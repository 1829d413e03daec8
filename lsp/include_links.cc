/*
 * Turns INCLUDE tokens into the places of the files they name, for document links and "go to
 * definition". Both requests find the document, enter its compile folder, and only then open names
 * through EditorFiles, since relative names depend on the current directory. ResolveInclude does
 * the work for both: FindIncludeLinks applies it to every INCLUDE, FindIncludeAt to the one under
 * an offset.
 */
#include "lsp/include_links.h"

#include <filesystem>
#include <memory>

#include "checker/include_files.h"
#include "lsp/compile_folder.h"
#include "lsp/editor_files.h"
#include "lsp/server.h"
#include "lsp/source_tokens.h"
#include "lsp/uri.h"
#include "platform/text_file.h"
#include "vocab/keyword_table.h"

namespace {

// The absolute path of the file that `token` includes, when KORVA would
// open it: opened as the compiler opens it, through `files`, so that an
// unsaved document counts.
bool ResolveInclude(std::string_view document, const SourceToken& token, IncludeFiles* files,
                    IncludeLink* link) {
  IncludeName include = FindIncludeName(document, token);
  auto reader = std::make_unique<TextReader>();
  // Opening is the test of existence, and the reader's text is not used. It must also come first
  // because opened_path() below tells of the file just opened.
  if (include.cut || !files->OpenForReading(include.name, reader.get())) return false;
  link->begin = include.begin;
  link->end = include.end;
  // Passing an error code makes a failure here drop the link instead of throwing.
  std::error_code error;
  std::filesystem::path absolute =
      std::filesystem::absolute(std::string(files->opened_path()), error);
  if (error) return false;
  // Folds "." and ".." by text alone, so "parts/menus/../../a.txt" ends as "a.txt" in the starting
  // folder.
  link->path = absolute.lexically_normal().string();
  return true;
}

}  // namespace

std::vector<IncludeLink> FindIncludeLinks(std::string_view document, IncludeFiles* files) {
  std::vector<IncludeLink> links;
  for (const SourceToken& token : FindSourceTokens(document)) {
    IncludeLink link;
    if (token.keyword == kInclude && ResolveInclude(document, token, files, &link))
      links.push_back(link);
  }
  return links;
}

bool FindIncludeAt(std::string_view document, size_t offset, IncludeFiles* files,
                   IncludeLink* link) {
  std::vector<SourceToken> tokens = FindSourceTokens(document);
  const SourceToken* token = TokenAt(tokens, offset);
  return token != nullptr && token->keyword == kInclude &&
         ResolveInclude(document, *token, files, link);
}

void RegisterIncludeLinks(Server* server) {
  (*server->capabilities())["documentLinkProvider"] = {{"resolveProvider", false}};
  (*server->capabilities())["definitionProvider"] = true;
  server->OnRequest("textDocument/documentLink", [](Session& session, const json& params,
                                                    json* result, ResponseError* error) {
    OpenDocument* document = session.DocumentOf(params, error);
    if (!document) return false;
    *result = json::array();
    // Where the folder cannot be entered, KORVA would find no include.
    std::string unentered;
    // The request still succeeds, with the empty array set above.
    if (!EnterCompileFolder(session, *document, &unentered)) return true;
    EditorFiles files(&session.documents());
    for (const IncludeLink& link : FindIncludeLinks(document->text.bytes(), &files))
      result->push_back({{"range", Session::RangeOf(*document, link.begin, link.end)},
                         {"target", UriOfPath(link.path)}});
    return true;
  });
  server->OnRequest("textDocument/definition", [](Session& session, const json& params,
                                                  json* result, ResponseError* error) {
    OpenDocument* document = session.DocumentOf(params, error);
    size_t offset;
    if (!document || !Session::OffsetOf(*document, params, &offset, error)) return false;
    *result = nullptr;
    std::string unentered;
    // Here the successful answer is null: no definition.
    if (!EnterCompileFolder(session, *document, &unentered)) return true;
    EditorFiles files(&session.documents());
    IncludeLink link;
    if (!FindIncludeAt(document->text.bytes(), offset, &files, &link)) return true;
    // Start and end are the same position, so the target is a point in the file and not a
    // selection.
    json start = PositionJson(LspPosition{});
    *result = {{"uri", UriOfPath(link.path)}, {"range", {{"start", start}, {"end", start}}}};
    return true;
  });
}
