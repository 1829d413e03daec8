/*
 * Registers the handler that renders an open document as an HTML page or a PNG image. It finds the
 * document, checks the params, enters the compile folder and then renders the text held in memory,
 * with EditorFiles given the open documents and that folder. A step that fails ends the request
 * with its error, and once the document is found the error code is set ahead of the steps it
 * covers.
 */
#include "lsp/preview_request.h"

#include <filesystem>
#include <string>

#include "base/base64.h"
#include "lsp/compile_folder.h"
#include "lsp/editor_files.h"
#include "lsp/server.h"
#include "screen/terminal_kind.h"
#include "viewer/text_preview.h"

namespace {

// The name the page gives the document: as korvaview would be given it in
// the compile folder, relative to it where the document is in it.
std::string NameInFolder(const OpenDocument& document, const std::string& folder) {
  if (document.path.empty()) return document.uri;
  std::filesystem::path relative = std::filesystem::path(document.path).lexically_relative(folder);
  std::string name = relative.string();
  // For folder /src, /src/sub/a gives sub/a, while /lib/a gives ../lib/a and so keeps its full
  // path. An empty result means no relative path exists.
  if (name.empty() || name.rfind("..", 0) == 0) return document.path;
  return name;
}

// What the params ask for, into `options` and `format`; false with -32602
// in *error when a member is no string or names no format or kind.
bool TakeParams(const json& params, PreviewOptions* options, std::string* format,
                ResponseError* error) {
  // Set first, so each return of false below needs only its message.
  error->code = kInvalidParams;
  *format = "html";
  if (FindMember(params, "format") && !StringMember(params, "format", format)) {
    error->message = "format: give \"html\" or \"png\"";
    return false;
  }
  if (*format != "html" && *format != "png") {
    error->message = "format " + *format + ": give \"html\" or \"png\"";
    return false;
  }
  std::string kind;
  // Without the member, options keeps its default terminal and terminal_kind_given is not set.
  if (!FindMember(params, "terminalKind")) return true;
  if (StringMember(params, "terminalKind", &kind) && TerminalRulesNamed(kind, &options->terminal)) {
    options->terminal_kind_given = true;
    return true;
  }
  error->message = "terminalKind " + kind + ": give " + kTerminalKindNames;
  return false;
}

}  // namespace

void RegisterPreview(Server* server) {
  server->OnRequest("korva/preview",
                    [](Session& session, const json& params, json* result, ResponseError* error) {
                      OpenDocument* document = session.DocumentOf(params, error);
                      if (!document) return false;
                      PreviewOptions options;
                      std::string format;
                      if (!TakeParams(params, &options, &format, error)) return false;
                      // The params are good by now; failures from here on answer -32603 with the
                      // reason the failing call gives.
                      error->code = kInternalError;
                      if (!EnterCompileFolder(session, *document, &error->message)) return false;
                      std::string folder = CompileFolder(session, *document);
                      options.files = {NameInFolder(*document, folder)};
                      options.ansi = session.settings().ansi;
                      EditorFiles files(&session.documents(), folder);
                      std::string made;
                      const std::string& text = document->text.bytes();
                      if (format == "html") {
                        if (!PreviewPage(text, options, &files, &made, &error->message))
                          return false;
                        *result = {{"format", format}, {"html", made}};
                      } else {
                        // The image is binary, which a JSON string cannot carry, so it goes out as
                        // Base64.
                        if (!PreviewImage(text, options, &files, &made, &error->message))
                          return false;
                        *result = {{"format", format}, {"png", Base64(made)}};
                      }
                      return true;
                    });
}
