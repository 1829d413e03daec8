#include "lsp/diagnose.h"

#include <map>
#include <memory>
#include <tuple>
#include <utility>

#include "base/ascii.h"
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
  EditorFiles files(&session.documents(), folder);
  files.KeepAcrossChecks(&session.includes_read());
  const std::string& bytes = document.text.bytes();
  TextBytes source(bytes);
  SourceChecked found;
  std::string path = document.path.empty() ? document.uri : document.path;
  found.path = path;
  std::string unread;
  // A failed read of an include is among the warnings.
  CheckSourceBytes(path, &source, options, &files, &reporter, &found, &unread);
  session.includes_read().EndCheck();

  std::map<std::string, const SourceChecked::Include*> includes;
  for (const SourceChecked::Include& include : found.includes) {
    std::string include_path = AbsolutePath(folder, include.path);
    checked->includes.insert(include_path);
    includes.emplace(include_path, &include);
  }
  checked->include_ids = files.opened_ids();
  ReaderLines lines(bytes);
  // An include read twice is shown at its first INCLUDE, once.
  std::set<std::tuple<std::string, size_t, size_t, Warning, std::string>> shown;
  for (DocumentWarning& warning : heard.warnings) {
    const Diagnostic& d = warning.diagnostic;
    if (warning.file == path) {
      warning.begin = lines.Offset(d.line, d.column);
      warning.end = d.end_column > d.column ? lines.Offset(d.line, d.end_column)
                                            : warning.begin + (warning.begin < bytes.size());
    } else {
      auto opened = files.opened().find(warning.file);
      if (opened != files.opened().end()) warning.include_path = opened->second;
      if (!shown.insert({warning.include_path, d.line, d.column, d.warning, d.text}).second)
        continue;
      auto include = includes.find(warning.include_path);
      if (include != includes.end()) {
        warning.begin = lines.Offset(include->second->line, include->second->column);
        warning.end = TokenEnd(bytes, warning.begin);
      }
    }
    checked->warnings.push_back(std::move(warning));
  }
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
  ReaderLines lines(text.bytes());
  size_t at = lines.Offset(d.line, d.column);
  size_t end = d.end_column > d.column ? lines.Offset(d.line, d.end_column)
                                       : at + (at < text.bytes().size());
  json place = {{"start", PositionJson(text.PositionOf(at))},
                {"end", PositionJson(text.PositionOf(end))}};
  diagnostic["relatedInformation"] =
      json::array({{{"location", {{"uri", UriOfPath(warning.include_path)}, {"range", place}}},
                    {"message", d.text}}});
  return diagnostic;
}

// The documents' diagnostics, and what each includes, so that a change to
// an include checks the documents that read it again. A change marks the
// documents to check; they are checked when the server has read all that
// has come (see Server::OnIdle), so that a burst of changes, as fast
// typing in a large file sends, costs one check and not one for each.
class Diagnostics {
 public:
  // Marks the open document `uri` and those that include it to be checked.
  void Changed(const std::string& uri, const std::string& path) {
    due_.insert(uri);
    MarkIncluders(uri, path);
  }

  // The document `uri` is closed: no diagnostics any more, and those that
  // include it read it from the disk again.
  void Closed(Session& session, const std::string& uri, const std::string& path) {
    MarkIncluders(uri, path);
    includes_.erase(uri);
    due_.erase(uri);
    session.Notify("textDocument/publishDiagnostics",
                   {{"uri", uri}, {"diagnostics", json::array()}});
  }

  void AllChanged(Session& session) {
    for (const auto& [uri, document] : session.documents().all()) due_.insert(uri);
  }

  // Checks the documents marked and publishes what each has.
  void PublishDue(Session& session) {
    std::set<std::string> due;
    due.swap(due_);
    for (const std::string& uri : due) Publish(session, uri);
  }

 private:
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
    includes_[uri] = {std::move(checked.includes), std::move(checked.include_ids)};
    session.Notify("textDocument/publishDiagnostics",
                   {{"uri", uri}, {"version", document->version}, {"diagnostics", diagnostics}});
  }

  // Marks the documents other than `uri` that include the file at `path`.
  void MarkIncluders(const std::string& uri, const std::string& path) {
    if (path.empty()) return;
    FileId id = FindFileId(path);
    for (const auto& [other, included] : includes_) {
      // An include is found in any case, also one not saved yet, and by
      // any path that leads to its file.
      bool includes = id.valid && included.ids.count({id.dev, id.ino});
      for (const std::string& include : included.paths)
        includes = includes || SameIgnoringCase(include, path);
      if (other != uri && includes) due_.insert(other);
    }
  }

  struct Included {
    std::set<std::string> paths;
    std::set<std::pair<dev_t, ino_t>> ids;
  };
  std::map<std::string, Included> includes_;
  std::set<std::string> due_;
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
  auto changed = [diagnostics](Session&, const json& params) {
    std::string uri, path;
    if (UriOf(params, &uri, &path)) diagnostics->Changed(uri, path);
  };
  server->OnNotification("textDocument/didOpen", changed);
  server->OnNotification("textDocument/didChange", changed);
  server->OnNotification("textDocument/didClose",
                         [diagnostics](Session& session, const json& params) {
                           std::string uri, path;
                           if (UriOf(params, &uri, &path)) diagnostics->Closed(session, uri, path);
                         });
  server->OnNotification(
      "workspace/didChangeConfiguration",
      [diagnostics](Session& session, const json&) { diagnostics->AllChanged(session); });
  server->OnIdle([diagnostics](Session& session) { diagnostics->PublishDue(session); });
}
