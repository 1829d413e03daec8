#include "checker/argument_check.h"

#include <algorithm>
#include <vector>

#include "base/ascii.h"
#include "base/bounded_string.h"
#include "checker/diagnostics.h"
#include "checker/translate.h"
#include "compiler/compile_state.h"
#include "compiler/keyword_translation.h"
#include "vocab/keyword_table.h"
#include "vocab/source_syntax.h"

namespace {

// A part of the arguments as a reader of the source sees it: its numbers
// (runs of digits) and what else stands among them.
struct Numbers {
  // Views into the text given to ReadNumbers, which must outlive them.
  std::vector<std::string_view> runs;
  size_t longest = 0;  // digits in the longest run
  bool spaces = false;
  bool minus = false;  // a "-" right before a run
  bool others = false;
};

Numbers ReadNumbers(std::string_view text) {
  Numbers n;
  size_t run = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (IsDigit(c)) {
      // A run is pushed at its first digit and its view taken again, one byte longer, at each
      // further one. In "x12" at i = 2, run is 2, so the view starts at 2 + 1 - 2 = 1 and holds
      // "12".
      if (run++ == 0) n.runs.push_back(text.substr(i, 1));
      n.runs.back() = text.substr(i + 1 - run, run);
      n.longest = std::max(n.longest, run);
      continue;
    }
    run = 0;
    if (c == ' ')
      n.spaces = true;
    else if (c == '-' && i + 1 < text.size() && IsDigit(text[i + 1]))
      n.minus = true;
    else
      n.others = true;
  }
  return n;
}

// Plain numbers: each of at most 3 digits, nothing but spaces besides.
bool PlainNumbers(const Numbers& n, size_t count) {
  return n.runs.size() == count && n.longest <= 3 && !n.minus;
}

// The token with `arguments` between its parentheses.
std::string WithArguments(std::string_view token, const TokenParts& parts,
                          std::string_view arguments) {
  std::string fixed(token.substr(0, parts.arguments_at));
  fixed += kOpenArgs;
  fixed += arguments;
  fixed += kCloseArgs;
  // parts.arguments covers its own parentheses, so skipping its size here leaves out the old pair
  // and does not double it.
  fixed += token.substr(parts.arguments_at + parts.arguments.size());
  return fixed;
}

// What UNKORVA makes of `code`, the bytes of the token at byte `column` of
// `line`, when it does not give back `meant`; empty when it does.
std::string WhatUnkorvaMakes(std::string_view line, size_t column, size_t token_size,
                             std::string_view code, std::string_view meant) {
  if (WithoutLineEnd(Decompiled(code)) == meant) return {};
  std::string both = WithoutLineEnd(Decompiled(Compiled(line.substr(column), true)));
  std::string alone = WithoutLineEnd(Decompiled(Compiled(line.substr(column + token_size), true)));
  // Equality comes first and emptiness second: every string ends with itself and with the empty
  // string, so the ends_with tests below would otherwise claim both cases.
  if (both == alone) return ", which UNKORVA drops";
  if (both.empty())
    return column == 0 ? ", which UNKORVA drops with the whole line, its text included"
                       : ", which UNKORVA drops with the rest of the line, its text included";
  // With alone "ABC" and both "BC", the first 3 - 2 = 1 byte, "A", was lost along with the token.
  if (alone.ends_with(both))
    return ", which UNKORVA drops with \"" + Visible(alone.substr(0, alone.size() - both.size())) +
           "\" after it";
  if (both.ends_with(alone))
    return ", which UNKORVA gives back as the text \"" +
           Visible(both.substr(0, both.size() - alone.size())) + "\"";
  return ", which UNKORVA does not read: from there the line comes back as \"" + Visible(both) +
         "\"";
}

}  // namespace

bool FindArgumentFault(std::string_view line, size_t column, std::string_view token,
                       const TokenParts& parts, ArgumentFault* fault) {
  // The token and its arguments as the warning shows them, made only for
  // a warning: most tokens have none, and a check meets every token.
  auto shown = [&] { return Visible(token); };
  auto arguments = [&] { return Visible(parts.arguments); };
  bool moves = IsCursorMove(parts.number);
  bool goto_xy = parts.number == kGotoXY;
  if (!moves && !goto_xy) {
    if (parts.arguments.empty()) return false;
    fault->text =
        shown() + ": " + parts.name + " takes no arguments; " + arguments() + " is dropped";
    // Without them the token writes what it writes now.
    fault->has_fix = true;
    fault->fix = std::string(token.substr(0, parts.arguments_at)) +
                 std::string(token.substr(parts.arguments_at + parts.arguments.size()));
    return true;
  }
  // Between the parentheses, before and after the first ",".
  std::string_view inside = parts.arguments;
  if (!inside.empty()) inside.remove_prefix(1);
  if (inside.ends_with(kCloseArgs)) inside.remove_suffix(1);
  size_t comma = inside.find(kArgSeparator);
  bool has_comma = comma != std::string_view::npos;
  // Without a comma, npos makes this side all of the inside, and the other side is read from an
  // empty view.
  Numbers before = ReadNumbers(inside.substr(0, comma));
  Numbers after = ReadNumbers(has_comma ? inside.substr(comma + 1) : std::string_view());
  size_t longest = std::max(before.longest, after.longest);
  std::string reason, fix;
  // The first case that fits wins, so a token gets one reason even when several apply, and later
  // cases may rely on what earlier ones ruled out.
  if (moves && parts.first.empty()) {
    reason = parts.name + " without its number";
  } else if (moves && has_comma) {
    reason =
        parts.name + " takes one number and \"" + Visible(inside.substr(comma)) + "\" is dropped";
    // "(5,3)" becomes "(5)". "(1 2,3)" has two runs before the comma and "(1234,5)" a run of four
    // digits, so neither gets a fix.
    if (PlainNumbers(before, 1)) fix = WithArguments(token, parts, before.runs[0]);
  } else if (goto_xy && !has_comma && before.runs.size() >= 2) {
    reason = "only a \",\" parts the numbers, so their digits run together";
    if (PlainNumbers(before, 2))
      fix = WithArguments(token, parts,
                          std::string(before.runs[0]) + "," + std::string(before.runs[1]));
  } else if (goto_xy && (parts.first.empty() || parts.second.empty())) {
    reason = parts.first.empty() && parts.second.empty() ? "GOTOXY without its numbers"
             : parts.first.empty()                       ? "GOTOXY without its first number"
                                                         : "GOTOXY without its second number";
  } else if (goto_xy && before.runs.size() == 1 && after.runs.size() > 1) {
    // Only the first comma splits, so "(1,2,3)" leaves "2,3" after it, which counts as two runs.
    reason = after.runs.size() == 2
                 ? "GOTOXY takes two numbers; the third runs into the second"
                 : "GOTOXY takes two numbers; those after the second run into it";
  } else if (before.runs.size() > 1) {
    reason = goto_xy ? "the digits before the \",\" run together"
                     : "the digits of " + arguments() + " run together";
  } else if (longest > 3) {
    reason = "only the first 3 digits of an argument are kept";
  } else if (before.minus || after.minus) {
    reason = "a number cannot be negative, and the \"-\" is dropped";
  } else if (before.others || after.others) {
    reason = "bytes other than digits in " + arguments() + " are dropped";
  } else if (before.spaces || after.spaces) {
    reason = "the spaces in " + arguments() + " are dropped";
    // Long runs, signs and other bytes were dealt with above, so the parsed numbers can be used
    // without asking PlainNumbers.
    fix = WithArguments(token, parts, goto_xy ? parts.first + "," + parts.second : parts.first);
  } else {
    return false;
  }
  // A state of its own, so the bytes shown do not depend on what stands earlier in the source, and
  // the caller's compile is left untouched.
  CompileState state;
  state.ansi_enabled = true;
  ShortText code;
  // Cuts the first and last byte, the token's brackets; the token must be at least two bytes long.
  TranslateToken(token.substr(1, token.size() - 2), &state, &code);
  // Built from the parsed numbers, not from the token's text, so the comparison asks whether
  // UNKORVA gives back what KORVA understood.
  std::string meant =
      "[" + parts.name + "(" + parts.first + (goto_xy ? "," + parts.second : std::string()) + ")]";
  fault->text = shown() + ": " + reason + "; KORVA writes " + Visible(code.view()) +
                WhatUnkorvaMakes(line, column, token.size(), code.view(), meant);
  fault->has_fix = !fix.empty();
  fault->fix = fix;
  return true;
}
