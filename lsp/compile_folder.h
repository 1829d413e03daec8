// The folder a document is compiled in, as KORVA would be run there: the
// setting compileFolder (a relative one taken from the folder the server
// started in), else the document's own folder, or for a document that is
// no file's (an editor's new buffer) the folder the server started in. The server makes it the
// current directory before each check or preview, so that the compiler's
// own lookup finds the includes as KORVA does.
#pragma once

#include <string>
#include <string_view>

class Session;
struct OpenDocument;

// The folder, ending in a slash.
std::string CompileFolder(const Session& session, const OpenDocument& document);

// `path` made absolute against `folder` (ending in a slash), without "."
// and ".." parts.
std::string AbsolutePath(const std::string& folder, std::string_view path);

// Makes the folder the current directory. False, with the reason in
// *error, when it cannot be entered.
bool EnterCompileFolder(const Session& session, const OpenDocument& document, std::string* error);
