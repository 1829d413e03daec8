#include "lsp/include_links.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "checker/checked_files.h"
#include "lsp/editor_files.h"
#include "lsp/uri.h"
#include "test_helpers.h"

namespace {

// Each link as "NAME -> PATH", the path from the folder it is found in.
std::vector<std::string> Links(std::string_view document, IncludeFiles* files,
                               const std::string& folder) {
  std::vector<std::string> listed;
  for (const IncludeLink& link : FindIncludeLinks(document, files))
    listed.push_back(std::string(document.substr(link.begin, link.end - link.begin)) + " -> " +
                     std::filesystem::path(link.path).lexically_relative(folder).string());
  return listed;
}

using List = std::vector<std::string>;

}  // namespace

TEST(IncludeLinks, LeadToTheFilesKorvaWouldInclude) {
  TempDir dir;
  std::filesystem::create_directories(dir / "Parts/Menus");
  dir.Write("Header.SRC", "h");
  dir.Write("Parts/Menus/main.src", "m");
  dir.Write("a.txt", "a");
  struct Case {
    std::string document;
    List links;
  };
  const Case cases[] = {
      {"[INCLUDE header.src]", {"header.src -> Header.SRC"}},
      {"x [include  PARTS\\menus\\MAIN.src ] y",
       {"PARTS\\menus\\MAIN.src -> Parts/Menus/main.src"}},
      {"[INCLUDE parts/menus/../../a.txt]", {"parts/menus/../../a.txt -> a.txt"}},
      {"[INCLUDE a(1).txt]", {"a(1).txt -> a.txt"}},
      {"[INCLUDE none.src][INCLUDE a.txt]", {"a.txt -> a.txt"}},
      // What KORVA reads as no INCLUDE, or never reads.
      {"[INCLUDEa.txt][ INCLUDE a.txt]\x1a[INCLUDE a.txt]", {}},
      // A folder is no file.
      {"[INCLUDE parts]", {}},
  };
  WorkingDirectory here(dir);
  ASSERT_TRUE(here.moved());
  for (const Case& c : cases) {
    CheckedFiles files;
    EXPECT_EQ(Links(c.document, &files, dir.path()), c.links) << c.document;
  }
}

// An editor's document not saved yet, named in another case, is found as
// it will be once it is saved; one saved is found whatever the editor holds.
TEST(IncludeLinks, LeadToTheEditorsUnsavedDocuments) {
  TempDir dir;
  dir.Write("old.src", "o");
  OpenDocuments documents;
  documents.Opened(UriOfPath(dir / "New.SRC"), 1, "n");
  documents.Opened(UriOfPath(dir / "old.src"), 1, "changed");
  WorkingDirectory here(dir);
  ASSERT_TRUE(here.moved());
  EditorFiles files(&documents);
  EXPECT_EQ(Links("[INCLUDE new.src][INCLUDE OLD.SRC][INCLUDE gone.src]", &files, dir.path()),
            (List{"new.src -> New.SRC", "OLD.SRC -> old.src"}));
}

TEST(IncludeLinks, DefinitionIsTheFileOfTheIncludeAtTheCursor) {
  TempDir dir;
  dir.Write("a.txt", "a");
  const std::string document = "[RED][INCLUDE a.txt] [INCLUDE b.txt]";
  struct Case {
    size_t offset;
    bool found;
  };
  // The whole token counts, up to just past its "]".
  const Case cases[] = {{0, false}, {5, true}, {10, true}, {20, true}, {21, false}, {25, false}};
  WorkingDirectory here(dir);
  ASSERT_TRUE(here.moved());
  for (const Case& c : cases) {
    CheckedFiles files;
    IncludeLink link;
    EXPECT_EQ(FindIncludeAt(document, c.offset, &files, &link), c.found) << c.offset;
    if (c.found) {
      EXPECT_EQ(link.path, dir / "a.txt");
      EXPECT_EQ(document.substr(link.begin, link.end - link.begin), "a.txt");
    }
  }
}
