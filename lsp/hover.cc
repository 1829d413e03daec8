#include "lsp/hover.h"

#include <memory>

#include "art/cp437.h"
#include "compiler/compile_state.h"
#include "compiler/keyword_translation.h"
#include "lsp/compile_folder.h"
#include "lsp/editor_files.h"
#include "lsp/keyword_help.h"
#include "lsp/server.h"
#include "lsp/source_tokens.h"
#include "platform/file_system.h"
#include "platform/text_file.h"
#include "vocab/control_bytes.h"
#include "vocab/keyword_class.h"
#include "vocab/keyword_table.h"

namespace {

// Bytes of the document or of a file as code page 437 shows them, in UTF-8.
std::string ShownText(std::string_view bytes) {
  std::string text;
  for (unsigned char byte : bytes) AppendUtf8(Cp437Character(byte), &text);
  return text;
}

// The longest run of backticks in `text`, which a code span or block must
// be fenced with more than.
size_t LongestBacktickRun(std::string_view text) {
  size_t longest = 0, run = 0;
  for (char c : text) {
    run = c == '`' ? run + 1 : 0;
    if (run > longest) longest = run;
  }
  return longest;
}

// `text` as a code span of Markdown, whatever it holds.
std::string CodeSpan(std::string_view text) {
  std::string fence(LongestBacktickRun(text) + 1, '`');
  // A space on each side keeps a backtick at an end apart from the fence.
  bool padded = !text.empty() && (text.front() == '`' || text.back() == '`');
  std::string pad = padded ? " " : "";
  return fence + pad + std::string(text) + pad + fence;
}

std::string CodeBlock(std::string_view text) {
  size_t run = LongestBacktickRun(text) + 1;
  std::string fence(run < 3 ? 3 : run, '`');
  return fence + "text\n" + std::string(text) + fence + "\n";
}

// The first lines of the include file `name` as KORVA reads them, or "not
// found" where KORVA would find none.
std::string IncludedLines(const IncludeName& include, FileSystem* files) {
  std::string shown = CodeSpan(ShownText(include.name));
  auto reader = std::make_unique<TextReader>();
  if (include.cut || files == nullptr || !files->OpenForReading(include.name, reader.get()))
    return shown + ": not found.\n";
  std::string lines;
  for (int n = 0; n < kIncludeLinesShown && !reader->AtEnd(); ++n)
    lines += ShownText(reader->ReadLine()) + "\n";
  bool more = !reader->AtEnd();
  if (lines.empty()) return shown + ": an empty file.\n";
  return shown + (more ? ", its first lines:\n\n" : ":\n\n") + CodeBlock(lines);
}

}  // namespace

std::string ReadableCode(std::string_view code) {
  std::string text;
  for (size_t i = 0; i < code.size(); ++i) {
    unsigned char byte = static_cast<unsigned char>(code[i]);
    if (byte == kEsc) {
      text += "ESC";
    } else if (byte < 32) {
      text += "Ctrl-";
      text += static_cast<char>(byte + 64);
      if (i + 1 < code.size()) text += ' ';
    } else {
      text += static_cast<char>(byte);
    }
  }
  return text;
}

bool HoverAt(std::string_view document, size_t offset, const HoverOptions& options,
             FileSystem* files, Hover* hover) {
  std::vector<SourceToken> tokens = FindSourceTokens(document);
  const SourceToken* token = TokenAt(tokens, offset);
  if (token == nullptr || token->keyword == 0) return false;
  hover->begin = token->begin;
  hover->end = token->end;

  CompileState state;
  state.ansi_enabled = options.ansi;
  ShortText code;
  TranslateToken(token->Inside(document), &state, &code);
  int number = token->keyword;
  std::string text = CodeSpan(ShownText(document.substr(token->begin, token->end - token->begin)));
  text += ": ";
  text += KeywordClassName(ClassOfKeyword(number));
  if (number == kInclude) {
    text += ", the lines of the file in its place";
  } else if (code.empty()) {
    text += ", writes nothing without ANSI codes";
  } else {
    text += ", writes " + CodeSpan(ReadableCode(code));
  }
  text += "\n\n";
  text += HelpOfKeyword(number).description;
  text += "\n";
  std::string sample = SampleValue(number);
  if (!sample.empty()) text += "\nThe sample caller sees " + CodeSpan(sample) + ".\n";
  if (number == kInclude) {
    text += "\n";
    text += IncludedLines(FindIncludeName(document, *token), files);
  }
  hover->markdown = text;
  return true;
}

void RegisterHover(Server* server) {
  (*server->capabilities())["hoverProvider"] = true;
  server->OnRequest("textDocument/hover", [](Session& session, const json& params, json* result,
                                             ResponseError* error) {
    OpenDocument* document = session.DocumentOf(params, error);
    size_t offset;
    if (!document || !Session::OffsetOf(*document, params, &offset, error)) return false;
    HoverOptions options;
    options.ansi = session.settings().ansi;
    // Where the folder cannot be entered, no include is found: KORVA would
    // not run there either.
    std::string unentered;
    bool entered = EnterCompileFolder(session, *document, &unentered);
    EditorFiles files(&session.documents());
    Hover hover;
    *result = nullptr;
    if (!HoverAt(document->text.bytes(), offset, options, entered ? &files : nullptr, &hover))
      return true;
    *result = {{"contents", {{"kind", "markdown"}, {"value", hover.markdown}}},
               {"range", Session::RangeOf(*document, hover.begin, hover.end)}};
    return true;
  });
}
