/*
 * Each wrapper collects the translator's output in a local string and returns it.
 */
#include "checker/translate.h"

#include "compiler/compile_lines.h"
#include "decompiler/decompile_lines.h"

std::string Compiled(std::string_view source, bool ansi, FileSystem* files) {
  std::string display;
  CompileText(source, ansi, files, nullptr, &display, nullptr);
  return display;
}

std::string Decompiled(std::string_view display) {
  std::string source;
  DecompileText(display, &source, nullptr);
  return source;
}

std::string WithoutLineEnd(std::string text) {
  // At most one line end goes: a text ending in CR LF CR LF keeps the first.
  if (text.size() >= 2 && text.ends_with("\r\n")) text.resize(text.size() - 2);
  return text;
}
