#include "lsp/diagnose.h"

#include <map>
#include <memory>
#include <utility>

#include "checker/source_bytes.h"
#include "checker/text_check.h"
#include "lsp/compile_folder.h"
#include "lsp/editor_files.h"
#include "lsp/reader_lines.h"
#include "lsp/server.h"
#include "lsp/uri.h"
#include "platform/whole_file.h"

namespace {

class HeardWarnings : public DiagnosticListener {
 public:
  void Heard(std::string_view file, const Diagnostic& d, bool error) override {
    DocumentWarning warning;
    warning.file = file;
    warning.diagnostic = d;
    warning.error = error;
    warnings.push_back(std::move(warning));
  }
  std::vector<DocumentWarning> warnings;
};

// The reporter of a check by the settings: what is off, what is an error.
void TakeSettings(const Settings& settings, Reporter* reporter) {
  reporter->SetErrors(settings.werror);
  for (Warning warning : settings.disabled) reporter->Disable(warning);
  for (Warning warning : settings.errors) {
    reporter->Enable(warning);
    reporter->SetError(warning, true);
  }
}

// The end of the token that starts at `begin`: after its "]" on its line,
// else the line's end.
size_t TokenEnd(std::string_view bytes, size_t begin) {
  size_t end = begin;
  while (end < bytes.size() && bytes[end] != ']' && bytes[end] != '\r') ++end;
  return end < bytes.size() && bytes[end] == ']' ? end + 1 : end;
}

}  // namespace

bool CheckDocument(Session& session, const OpenDocument& document, DocumentChecked* checked,
                   std::string* error) {
  if (!EnterCompileFolder(session, document, error)) return false;
  std::string folder = CompileFolder(session, document);
  Reporter reporter(nullptr, false);
  TakeSettings(session.settings(), &reporter);
  HeardWarnings heard;
  reporter.Listen(&heard);
  CheckOptions options;
  options.ansi = session.settings().ansi;
  EditorFiles files(&session.documents());
  const std::string& bytes = document.text.bytes();
  TextBytes source(bytes);
  SourceChecked found;
  std::string path = document.path.empty() ? document.uri : document.path;
  found.path = path;
  std::string unread;
  // A failed read of an include is among the warnings.
  CheckSourceBytes(path, &source, options, &files, &reporter, &found, &unread);

  std::map<std::string, const SourceChecked::Include*> includes;
  for (const SourceChecked::Include& include : found.includes) {
    std::string include_path = AbsolutePath(folder, include.path);
    checked->includes.insert(include_path);
    includes.emplace(include_path, &include);
  }
  ReaderLines lines(bytes);
  for (DocumentWarning& warning : heard.warnings) {
    const Diagnostic& d = warning.diagnostic;
    if (warning.file == path) {
      warning.begin = lines.Offset(d.line, d.column);
      warning.end = warning.begin + (warning.begin < bytes.size() ? 1 : 0);
    } else {
      auto opened = files.opened().find(warning.file);
      if (opened != files.opened().end()) warning.include_path = opened->second;
      auto include = includes.find(warning.include_path);
      if (include != includes.end()) {
        warning.begin = lines.Offset(include->second->line, include->second->column);
        warning.end = TokenEnd(bytes, warning.begin);
      }
    }
  }
  checked->warnings = std::move(heard.warnings);
  return true;
}

json DocumentDiagnosticJson(const OpenDocument& document, const DocumentWarning& warning) {
  const Diagnostic& d = warning.diagnostic;
  return {{"range", Session::RangeOf(document, warning.begin, warning.end)},
          {"severity", warning.error ? 1 : 2},
          {"code", WarningName(d.warning)},
          {"source", "korvacheck"},
          {"message", d.text}};
}

namespace {

// The bytes of the files that warnings are in, read once for a check.
class WarnedFiles {
 public:
  explicit WarnedFiles(Session* session) : session_(session) {}

  // The text of the include at `path`: the editor's, else the disk's.
  const DocumentText& TextOf(const std::string& path) {
    auto it = texts_.find(path);
    if (it != texts_.end()) return it->second;
    DocumentText& text = texts_[path];
    if (const OpenDocument* document = session_->documents().AtPath(path)) {
      text = document->text;
    } else {
      std::string bytes, error;
      if (ReadWholeFile(path, &bytes, &error)) text.AssignBytes(std::move(bytes));
    }
    return text;
  }

 private:
  Session* session_;
  std::map<std::string, DocumentText> texts_;
};

json DiagnosticJson(const OpenDocument& document, const DocumentWarning& warning,
                    WarnedFiles* files) {
  const Diagnostic& d = warning.diagnostic;
  json diagnostic = DocumentDiagnosticJson(document, warning);
  if (warning.include_path.empty()) return diagnostic;
  diagnostic["message"] =
      warning.file + ":" + std::to_string(d.line) + ":" + std::to_string(d.column) + ": " + d.text;
  const DocumentText& text = files->TextOf(warning.include_path);
  size_t at = ReaderLines(text.bytes()).Offset(d.line, d.column);
  json place = {{"start", PositionJson(text.PositionOf(at))},
                {"end", PositionJson(text.PositionOf(at + (at < text.bytes().size() ? 1 : 0)))}};
  diagnostic["relatedInformation"] =
      json::array({{{"location", {{"uri", UriOfPath(warning.include_path)}, {"range", place}}},
                    {"message", d.text}}});
  return diagnostic;
}

// The documents' diagnostics, and what each includes, so that a change to
// an include checks the documents that read it again.
class Diagnostics {
 public:
  // Checks the open document `uri` and publishes what it finds.
  void Publish(Session& session, const std::string& uri) {
    OpenDocument* document = session.documents().Find(uri);
    if (!document) return;
    DocumentChecked checked;
    std::string error;
    json diagnostics = json::array();
    if (CheckDocument(session, *document, &checked, &error)) {
      WarnedFiles files(&session);
      for (const DocumentWarning& warning : checked.warnings)
        diagnostics.push_back(DiagnosticJson(*document, warning, &files));
    } else {
      diagnostics.push_back({{"range", Session::RangeOf(*document, 0, 0)},
                             {"severity", 1},
                             {"source", "korvacheck"},
                             {"message", error}});
    }
    includes_[uri] = std::move(checked.includes);
    session.Notify("textDocument/publishDiagnostics",
                   {{"uri", uri}, {"version", document->version}, {"diagnostics", diagnostics}});
  }

  // Checks again the open documents other than `uri` that include it.
  void PublishIncluders(Session& session, const std::string& uri, const std::string& path) {
    if (path.empty()) return;
    std::vector<std::string> includers;
    // An include is found in any case, also one not saved yet.
    for (const auto& [other, paths] : includes_) {
      bool includes = false;
      for (const std::string& include : paths)
        includes = includes || SameIgnoringCase(include, path);
      if (other != uri && includes) includers.push_back(other);
    }
    for (const std::string& other : includers) Publish(session, other);
  }

  void Forget(Session& session, const std::string& uri) {
    includes_.erase(uri);
    session.Notify("textDocument/publishDiagnostics",
                   {{"uri", uri}, {"diagnostics", json::array()}});
  }

  void PublishAll(Session& session) {
    std::vector<std::string> uris;
    for (const auto& [uri, document] : session.documents().all()) uris.push_back(uri);
    for (const std::string& uri : uris) Publish(session, uri);
  }

 private:
  std::map<std::string, std::set<std::string>> includes_;
};

// The URI that params.textDocument.uri gives, and its path.
bool UriOf(const json& params, std::string* uri, std::string* path) {
  const json* item = ObjectMember(params, "textDocument");
  if (!item || !StringMember(*item, "uri", uri)) return false;
  if (!PathOfUri(*uri, path)) path->clear();
  return true;
}

}  // namespace

void RegisterDiagnostics(Server* server) {
  auto diagnostics = std::make_shared<Diagnostics>();
  auto changed = [diagnostics](Session& session, const json& params) {
    std::string uri, path;
    if (!UriOf(params, &uri, &path)) return;
    diagnostics->Publish(session, uri);
    diagnostics->PublishIncluders(session, uri, path);
  };
  server->OnNotification("textDocument/didOpen", changed);
  server->OnNotification("textDocument/didChange", changed);
  server->OnNotification("textDocument/didClose",
                         [diagnostics](Session& session, const json& params) {
                           std::string uri, path;
                           if (!UriOf(params, &uri, &path)) return;
                           diagnostics->Forget(session, uri);
                           // Its includers read it from the disk again.
                           diagnostics->PublishIncluders(session, uri, path);
                         });
  server->OnNotification(
      "workspace/didChangeConfiguration",
      [diagnostics](Session& session, const json&) { diagnostics->PublishAll(session); });
}
