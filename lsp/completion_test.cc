/*
 * Tests CompleteKeyword directly, with no server or JSON. Most cases write the document with its
 * cursor marked, Mark splits the two, and the test compares the items, the replaced bytes or the
 * inserted text. The expected values lean on the real keyword table and help texts, so a change
 * there can change them too.
 */
#include "lsp/completion.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "vocab/keyword_table.h"

namespace {

// The document with "|" taken out, which marks the cursor.
struct Marked {
  std::string document;
  size_t offset;
};
// The text must hold a "|", since erase throws when find has found none. "[US|" gives the document
// "[US" and offset 3: only the mark goes, so its index is the cursor's offset.
Marked Mark(std::string text) {
  size_t at = text.find('|');
  text.erase(at, 1);
  return {text, at};
}

// Keeps the order of the items, so comparing the result also checks the order in which keywords
// are offered.
std::vector<std::string> Labels(const Completions& completions) {
  std::vector<std::string> labels;
  for (const CompletionItem& item : completions.items) labels.emplace_back(item.label);
  return labels;
}

// The pointer leads into `completions` and lasts only as long as its items stay unchanged. It is
// null when the label was not offered.
const CompletionItem* Item(const Completions& completions, std::string_view label) {
  for (const CompletionItem& item : completions.items)
    if (item.label == label) return &item;
  return nullptr;
}

using Labels_ = std::vector<std::string>;

}  // namespace

TEST(Completion, OffersTheKeywordsThatStartWithWhatIsTyped) {
  struct Case {
    const char* marked;
    Labels_ labels;
    size_t begin, end;  // the typed name
  };
  // Labels stand in the order of the keyword numbers, not of the alphabet. In "x\r\n[CY|" the
  // first four bytes are x, CR, LF and the bracket, so the name runs from 4 to 6. In "[US|ER]"
  // only "US" selects the keywords, but the end is 5, past "USER".
  const Case cases[] = {
      {"[US|", {"USERNAME"}, 1, 3},
      {"Hi [us|", {"USERNAME"}, 4, 6},
      {"[Up|", {"UPLOADS", "UPLDK", "UP"}, 1, 3},
      {"[MORE|]", {"MOREON", "MOREOFF", "MORE"}, 1, 5},
      {"[RED][TIME2|", {"TIME24"}, 6, 11},
      {"[[GOTO|", {"GOTOXY"}, 2, 6},
      {"x\r\n[CY|", {"CYAN", "CYANBK"}, 4, 6},
      // Inside a name: all of it is replaced.
      {"[US|ER]", {"USERNAME"}, 1, 5},
      {"[GOT|OXY(5,10)]", {"GOTOXY"}, 1, 7},
  };
  for (const Case& c : cases) {
    Marked m = Mark(c.marked);
    Completions completions;
    EXPECT_TRUE(CompleteKeyword(m.document, m.offset, &completions)) << c.marked;
    EXPECT_EQ(Labels(completions), c.labels) << c.marked;
    EXPECT_EQ(completions.begin, c.begin) << c.marked;
    EXPECT_EQ(completions.end, c.end) << c.marked;
  }
}

TEST(Completion, OffersEveryKeywordRightAfterTheBracket) {
  Completions completions;
  EXPECT_TRUE(CompleteKeyword("[", 1, &completions));
  // Must stop the test on a wrong count, because the loop indexes the items. Keywords are numbered
  // from 1 and items from 0.
  ASSERT_EQ(completions.items.size(), size_t{kKeywordCount});
  for (int n = 1; n <= kKeywordCount; ++n)
    EXPECT_EQ(completions.items[n - 1].label, KeywordSpelling(n));
  // With nothing typed the range is empty, so an accepted item is inserted at the cursor and
  // replaces nothing.
  EXPECT_EQ(completions.begin, 1u);
  EXPECT_EQ(completions.end, 1u);
}

TEST(Completion, OffersNothingOutsideAnOpenedBracket) {
  // These fail in different ways: "|" has no byte before the cursor, "[ US|" meets a space before
  // the bracket, and "[USERX|" reaches the bracket but matches no keyword.
  const char* const cases[] = {
      "|",     "text|",       "[CLS]|",  "[CLS] x|",    "[ US|", "[US |",
      "[UP(|", "[INCLUDE a|", "[USERX|", "[USERNAMES|", "[]|",   "[RED]]|",
  };
  for (const char* marked : cases) {
    Marked m = Mark(marked);
    Completions completions;
    EXPECT_FALSE(CompleteKeyword(m.document, m.offset, &completions)) << marked;
    EXPECT_TRUE(completions.items.empty()) << marked;
  }
  Completions completions;
  // The document has 3 bytes, so offset 3 would be its end and 4 is the first one refused.
  EXPECT_FALSE(CompleteKeyword("[US", 4, &completions));  // past the end
}

TEST(Completion, InsertsSnippetsForArgumentsAndTheClosingBracket) {
  struct Case {
    const char* marked;
    const char* label;
    const char* insert_text;
    bool snippet;
  };
  // The byte after the whole name decides the text: a "]" keeps the item from adding another, a
  // "(" leaves the bare name, and anything else, or the end of the document, has the "]" added.
  const Case cases[] = {
      {"[goto|", "GOTOXY", "GOTOXY(${1:line},${2:column})]", true},
      {"[goto|]", "GOTOXY", "GOTOXY(${1:line},${2:column})", true},
      {"[UP|", "UP", "UP(${1:lines})]", true},
      {"[INC|", "INCLUDE", "INCLUDE ${1:file}]", true},
      {"[USER|", "USERNAME", "USERNAME]", false},
      {"[USER|] rest", "USERNAME", "USERNAME", false},
      // Inside a name, which the item replaces to its end.
      {"[US|ER]", "USERNAME", "USERNAME", false},
      {"[US|ER", "USERNAME", "USERNAME]", false},
      // The arguments are there already: the name alone.
      {"[GOT|OXY(5,10)]", "GOTOXY", "GOTOXY", false},
      {"[U|(3)]", "UP", "UP", false},
  };
  for (const Case& c : cases) {
    Marked m = Mark(c.marked);
    Completions completions;
    // The result is not looked at here, as a failed completion leaves no items and the null test
    // below catches it.
    CompleteKeyword(m.document, m.offset, &completions);
    const CompletionItem* item = Item(completions, c.label);
    ASSERT_NE(item, nullptr) << c.marked;
    EXPECT_EQ(item->insert_text, c.insert_text) << c.marked;
    EXPECT_EQ(item->snippet, c.snippet) << c.marked;
  }
}

TEST(Completion, ItemsTellTheClassTheLineAndTheSampleValue) {
  struct Case {
    const char* label;
    CompletionKind kind;
    const char* detail;
    const char* documentation;
  };
  // Only USERNAME has a sample value among these, so only its text gains the second paragraph.
  const Case cases[] = {
      {"CLS", CompletionKind::kKeyword, "action", "Clears the screen."},
      {"USERNAME", CompletionKind::kVariable, "field",
       "The caller's user name.\n\nThe sample caller sees: Jane Doe"},
      {"GOTOXY", CompletionKind::kFunction, "cursor",
       "Moves the cursor to the given line and column."},
      {"BLUEBK", CompletionKind::kColor, "colour", "Blue background."},
      {"INCLUDE", CompletionKind::kFile, "include", "Compiles the named file in at this place."},
  };
  Completions completions;
  // A bare bracket offers every keyword, so one call serves all the cases.
  CompleteKeyword("[", 1, &completions);
  for (const Case& c : cases) {
    const CompletionItem* item = Item(completions, c.label);
    ASSERT_NE(item, nullptr) << c.label;
    EXPECT_EQ(item->kind, c.kind) << c.label;
    EXPECT_EQ(item->detail, c.detail) << c.label;
    EXPECT_EQ(item->documentation, c.documentation) << c.label;
  }
}
