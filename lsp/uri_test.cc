/*
 * Checks the two conversions, first decoding against a table of URIs and paths, then encoding by a
 * round trip through the decoder.
 */
#include "lsp/uri.h"

#include <gtest/gtest.h>

// The lower-case escapes matter here, since UriOfPath writes upper-case digits and the round trip
// never tries them.
TEST(Uri, FileUrisLeadToTheirPaths) {
  const struct {
    const char* uri;
    const char* path;  // null when the URI names no file
  } cases[] = {
      {"file:///srv/bbs/news.src", "/srv/bbs/news.src"},
      {"file:///srv/my%20screens/NEWS.SRC", "/srv/my screens/NEWS.SRC"},
      {"file:///srv/%5Bart%5D/%c3%a9.src", "/srv/[art]/\xC3\xA9.src"},
      {"file://localhost/srv/a.src", "/srv/a.src"},
      {"file:///srv/100%25/a.src", "/srv/100%/a.src"},
      {"file:///srv/bad%2/a.src", "/srv/bad%2/a.src"},  // no escape: kept as it is
      {"file:///srv/a.src#L3", "/srv/a.src"},
      {"file://server/share/a.src", nullptr},
      {"untitled:Untitled-1", nullptr},
      {"file:", nullptr},
  };
  for (const auto& c : cases) {
    std::string path;
    bool found = PathOfUri(c.uri, &path);
    EXPECT_EQ(found, c.path != nullptr) << c.uri;
    if (c.path) {
      EXPECT_EQ(path, c.path) << c.uri;
    }
  }
}

// A round trip alone would pass if both directions left a byte bare, so the URI is also searched
// for bytes that must be escaped.
TEST(Uri, PathsComeBackThroughTheirUris) {
  for (const char* path : {"/srv/bbs/news.src", "/srv/my screens/a b.src", "/srv/100%/#1.src",
                           "/srv/\xC3\xA9/\x7F.src"}) {
    std::string uri = UriOfPath(path), back;
    EXPECT_EQ(uri.find_first_of(" #\x7F"), std::string::npos) << uri;
    // Stops the test on failure, as back would hold no path to compare.
    ASSERT_TRUE(PathOfUri(uri, &back)) << uri;
    EXPECT_EQ(back, path) << uri;
  }
  EXPECT_EQ(UriOfPath("/srv/my screens/a.src"), "file:///srv/my%20screens/a.src");
}
