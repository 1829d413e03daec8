// korva-lsp's "korva/preview": korvaview's page and image of the text as the
// editor holds it, with its unsaved includes, compiled in its compile
// folder; the same bytes as korvaview makes of that text saved.

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/base64.h"
#include "e2e/lsp_client.h"
#include "e2e/run_program.h"
#include "test_helpers.h"

namespace {

const std::string kView = KORVAVIEW_PATH;

const char kScreen[] = "[CLS][YELLOW]Hello [USERNAME]" CRLF "[INCLUDE part.inc]" CRLF;
const char kSavedInclude[] = "[LIGHTGREEN]the include on disk" CRLF;

json PreviewParams(const std::string& path, const json& more = json::object()) {
  json params = {{"textDocument", {{"uri", LspClient::Uri(path)}}}};
  for (auto it = more.begin(); it != more.end(); ++it) params[it.key()] = it.value();
  return params;
}

// What korvaview writes with `args` of the files in `files` saved in a
// folder of their own, the screen as news.src.
std::string KorvaviewOf(const std::vector<std::pair<std::string, std::string>>& files,
                        const std::vector<std::string>& args) {
  TempDir saved;
  for (const auto& [name, bytes] : files) saved.Write(name, bytes);
  std::vector<std::string> all = args;
  all.push_back("news.src");
  RunResult r = RunProgram(kView, all, saved.path());
  EXPECT_EQ(r.status, 0) << r.err;
  if (std::find(args.begin(), args.end(), "-o") != args.end()) return saved.Read("out.png");
  return r.out;
}

}  // namespace

// The page follows the editor: its unsaved text, and an include opened and
// changed without being saved; a terminal kind is korvaview's; the image is
// korvaview's too, in base64.
TEST(KorvaLspPreview, IsKorvaviewsOfTheUnsavedTextAndIncludes) {
  TempDir dir;
  const std::string path = dir / "news.src";
  dir.Write("news.src", "[RED]as saved, long ago" CRLF);
  dir.Write("part.inc", kSavedInclude);
  LspClient lsp(dir.path());
  lsp.Initialize();
  lsp.Open(path, kScreen);

  json first = lsp.Request("korva/preview", PreviewParams(path));
  ASSERT_TRUE(first.contains("result")) << first.dump();
  EXPECT_EQ(first["result"]["format"], "html");
  std::string page = first["result"].value("html", "");
  EXPECT_EQ(page, KorvaviewOf({{"news.src", kScreen}, {"part.inc", kSavedInclude}},
                              {"--source", "--html"}));
  EXPECT_NE(page.find("Hello"), std::string::npos);

  // "Hello" becomes "Howdy", unsaved.
  lsp.Change(path, 2, 0, 13, 0, 18, "Howdy");
  const std::string changed = "[CLS][YELLOW]Howdy [USERNAME]" CRLF "[INCLUDE part.inc]" CRLF;
  json second = lsp.Request("korva/preview", PreviewParams(path, {{"format", "html"}}));
  ASSERT_TRUE(second.contains("result")) << second.dump();
  EXPECT_EQ(
      second["result"].value("html", ""),
      KorvaviewOf({{"news.src", changed}, {"part.inc", kSavedInclude}}, {"--source", "--html"}));

  const std::string unsaved_include = "[LIGHTRED]the include as the editor has it" CRLF;
  lsp.Open(dir / "part.inc", unsaved_include);
  json third = lsp.Request("korva/preview", PreviewParams(path));
  ASSERT_TRUE(third.contains("result")) << third.dump();
  std::string with_include = third["result"].value("html", "");
  EXPECT_EQ(with_include, KorvaviewOf({{"news.src", changed}, {"part.inc", unsaved_include}},
                                      {"--source", "--html"}));
  EXPECT_NE(with_include.find("as the editor has it"), std::string::npos);

  json vt100 = lsp.Request("korva/preview", PreviewParams(path, {{"terminalKind", "vt100"}}));
  ASSERT_TRUE(vt100.contains("result")) << vt100.dump();
  EXPECT_EQ(vt100["result"].value("html", ""),
            KorvaviewOf({{"news.src", changed}, {"part.inc", unsaved_include}},
                        {"--source", "--html", "--terminal-kind=vt100"}));

  json png = lsp.Request("korva/preview", PreviewParams(path, {{"format", "png"}}));
  ASSERT_TRUE(png.contains("result")) << png.dump().substr(0, 400);
  EXPECT_EQ(png["result"]["format"], "png");
  EXPECT_TRUE(png["result"].value("png", "") ==
              Base64(KorvaviewOf({{"news.src", changed}, {"part.inc", unsaved_include}},
                                 {"--source", "--png", "-o", "out.png"})));
  EXPECT_EQ(lsp.Shutdown(), 0);
  EXPECT_EQ(lsp.err(), "");
}

// With korva.compileFolder, the includes are found there, as KORVA run
// there finds them, and the page names the document as korvaview would be
// given it there.
TEST(KorvaLspPreview, CompilesInTheCompileFolder) {
  TempDir dir;
  mkdir((dir / "screens").c_str(), 0755);
  mkdir((dir / "board").c_str(), 0755);
  const std::string path = dir / "screens/news.src";
  dir.Write("screens/news.src", kScreen);
  dir.Write("screens/part.inc", "[RED]beside the screen" CRLF);
  dir.Write("board/part.inc", kSavedInclude);
  LspClient lsp(dir.path());
  lsp.Initialize({{"korva", {{"compileFolder", "board"}}}});
  lsp.Open(path, kScreen);
  json response = lsp.Request("korva/preview", PreviewParams(path));
  ASSERT_TRUE(response.contains("result")) << response.dump();
  RunResult r = RunProgram(kView, {"--source", "--html", path}, dir / "board");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(response["result"].value("html", ""), r.out);
  EXPECT_NE(r.out.find("the include on disk"), std::string::npos);
  EXPECT_EQ(lsp.Shutdown(), 0);
}

TEST(KorvaLspPreview, WrongParamsAreInvalidParams) {
  TempDir dir;
  const std::string path = dir / "news.src";
  LspClient lsp(dir.path());
  lsp.Initialize();
  lsp.Open(path, kScreen);
  const struct {
    const char* what;
    json params;
  } cases[] = {
      {"a format of no kind", PreviewParams(path, {{"format", "gif"}})},
      {"a format that is no string", PreviewParams(path, {{"format", 5}})},
      {"a terminal kind of no kind", PreviewParams(path, {{"terminalKind", "amiga"}})},
      {"a terminal kind that is no string", PreviewParams(path, {{"terminalKind", true}})},
      {"a document not open", PreviewParams(dir / "other.src")},
      {"no document", json::object()},
  };
  for (const auto& c : cases) {
    json response = lsp.Request("korva/preview", c.params);
    ASSERT_TRUE(response.contains("error")) << c.what << ": " << response.dump();
    EXPECT_EQ(response["error"].value("code", 0), -32602) << c.what << ": " << response.dump();
  }
  EXPECT_EQ(lsp.Shutdown(), 0);
}
