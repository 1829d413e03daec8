// The kinds of terminal that a file can be shown on, by the names that
// korvaview's --terminal-kind takes.
#pragma once

#include <string_view>

#include "screen/terminal_rules.h"

// The names, as a usage message lists them.
extern const char kTerminalKindNames[];

// The rules of the kind named `name` (dos, vt100 or canvas); false for a
// name of none.
[[nodiscard]] bool TerminalRulesNamed(std::string_view name, TerminalRules* rules);
