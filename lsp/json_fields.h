// The JSON of the protocol, and reading its fields without trusting them: a
// client's message may hold any type where a field is expected, and
// nlohmann::json's checked accessors throw, so every read goes through
// these, which answer false or null instead.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

using json = nlohmann::json;

// The member `key` of `object`; null when `object` is no object or has none.
const json* FindMember(const json& object, std::string_view key);

// The member `key` as a string, an object, a whole number of 0 or more, or a
// bool; false, with *value untouched, when it is missing or of another type.
bool StringMember(const json& object, std::string_view key, std::string* value);
bool UnsignedMember(const json& object, std::string_view key, uint64_t* value);
bool BoolMember(const json& object, std::string_view key, bool* value);
const json* ObjectMember(const json& object, std::string_view key);

// The text of a message as it goes out: compact, and never a failure for a
// string that is no UTF-8 (its bad bytes become U+FFFD).
std::string MessageText(const json& message);
