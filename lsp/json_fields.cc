/*
 * Reads members of a JSON value by checking the type before each conversion. The typed readers all
 * go through FindMember, so a value that is no object, a missing key and a wrong type end alike.
 */
#include "lsp/json_fields.h"

const json* FindMember(const json& object, std::string_view key) {
  if (!object.is_object()) return nullptr;
  auto it = object.find(key);
  // The pointer is into `object` itself and holds only while that member stays in place.
  return it == object.end() ? nullptr : &*it;
}

bool StringMember(const json& object, std::string_view key, std::string* value) {
  const json* member = FindMember(object, key);
  if (!member || !member->is_string()) return false;
  *value = member->get_ref<const std::string&>();
  return true;
}

bool UnsignedMember(const json& object, std::string_view key, uint64_t* value) {
  const json* member = FindMember(object, key);
  // A parsed 5 passes; -1, 5.0 and "5" do not.
  if (!member || !member->is_number_unsigned()) return false;
  *value = member->get<uint64_t>();
  return true;
}

bool BoolMember(const json& object, std::string_view key, bool* value) {
  const json* member = FindMember(object, key);
  if (!member || !member->is_boolean()) return false;
  *value = member->get<bool>();
  return true;
}

const json* ObjectMember(const json& object, std::string_view key) {
  const json* member = FindMember(object, key);
  return member && member->is_object() ? member : nullptr;
}

std::string MessageText(const json& message) {
  return message.dump(-1, ' ', false, json::error_handler_t::replace);
}
