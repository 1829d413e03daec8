/*
 * Works out one folder for a document and makes it the current directory, which the whole process
 * shares, so entering it for one document changes it for all.
 */
#include "lsp/compile_folder.h"

#include <errno.h>
#include <string.h>
#include <unistd.h>

#include <filesystem>

#include "lsp/session.h"

std::string AbsolutePath(const std::string& folder, std::string_view path) {
  std::filesystem::path full = !path.empty() && path.front() == '/'
                                   ? std::filesystem::path(path)
                                   : std::filesystem::path(folder) / path;
  // Works on the text alone, without asking the file system: "/a/b/" with "../c" gives "/a/c",
  // whether or not that exists.
  return full.lexically_normal().string();
}

std::string CompileFolder(const Session& session, const OpenDocument& document) {
  const std::string& setting = session.settings().compile_folder;
  if (!setting.empty()) {
    std::string folder = AbsolutePath(session.start_folder(), setting);
    return folder.back() == '/' ? folder : folder + '/';
  }
  size_t slash = document.path.rfind('/');
  if (slash == std::string::npos) return session.start_folder();
  // Keeps the slash: "/a/b.txt" gives "/a/".
  return document.path.substr(0, slash + 1);
}

bool EnterCompileFolder(const Session& session, const OpenDocument& document, std::string* error) {
  std::string folder = CompileFolder(session, document);
  if (chdir(folder.c_str()) == 0) return true;
  *error = "the compile folder " + folder + " cannot be entered: " + strerror(errno);
  return false;
}
