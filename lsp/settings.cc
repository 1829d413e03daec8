/*
 * Reads the client's JSON into a new Settings, so a setting left out goes back to its default and
 * doesn't keep an earlier value.
 */
#include "lsp/settings.h"

namespace {

// The warnings named in the list `key` of `korva`.
std::vector<Warning> WarningsNamed(const json& korva, std::string_view key) {
  std::vector<Warning> warnings;
  const json* names = FindMember(korva, key);
  if (!names || !names->is_array()) return warnings;
  for (const json& name : *names) {
    Warning warning;
    // The type is tested first because get_ref throws on a value that is no string; a bad entry is
    // skipped and the rest still count.
    if (name.is_string() && FindWarning(name.get_ref<const std::string&>(), &warning))
      warnings.push_back(warning);
  }
  return warnings;
}

}  // namespace

Settings SettingsFrom(const json& options) {
  const json* section = ObjectMember(options, "korva");
  const json& korva = section ? *section : options;
  Settings settings;
  BoolMember(korva, "werror", &settings.werror);
  BoolMember(korva, "ansi", &settings.ansi);
  StringMember(korva, "compileFolder", &settings.compile_folder);
  settings.errors = WarningsNamed(korva, "errors");
  settings.disabled = WarningsNamed(korva, "disabled");
  return settings;
}
