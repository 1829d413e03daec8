/*
 * Finds a terminal kind by its name in one fixed table and copies its rules out to the caller.
 */
#include "screen/terminal_kind.h"

namespace {

struct TerminalKind {
  std::string_view name;
  const TerminalRules* rules;
};

constexpr TerminalKind kKinds[] = {
    {"dos", &kDosTerminal},
    {"vt100", &kVt100Terminal},
    {"canvas", &kCanvas},
};

}  // namespace

// Written out apart from kKinds, so a kind added there must be named here too.
const char kTerminalKindNames[] = "dos, vt100 or canvas";

bool TerminalRulesNamed(std::string_view name, TerminalRules* rules) {
  for (const TerminalKind& kind : kKinds) {
    // The whole name must match, case included: "DOS" finds none.
    if (kind.name != name) continue;
    *rules = *kind.rules;
    return true;
  }
  // *rules is left as the caller had it.
  return false;
}
