/*
 * Reads typed values out of parsed JSON and throws JsonFieldError with a text naming what was
 * found and what was expected. The readers check the JSON type before converting, and wrong types
 * end in fail_invalid_type, which words the value through json_kind. JsonFields looks members up
 * by key and hands them to the same readers.
 */
#include "desktop_host/json_fields.h"

#include <fmt/core.h>

#include <limits>

namespace tavik::desktop_host {

namespace {

template <typename I>
I read_integer(const nlohmann::json& value, std::string_view expected) {
  // Must come before the signed test, because is_number_integer is also true for unsigned values.
  // 9223372036854775808 read as i64 exceeds the maximum here and throws instead of wrapping to a
  // negative number.
  if (value.is_number_unsigned()) {
    const auto n = value.get<std::uint64_t>();
    if (n > static_cast<std::uint64_t>(std::numeric_limits<I>::max())) {
      throw JsonFieldError{fmt::format("invalid value: integer `{}`, expected {}", n, expected)};
    }
    return static_cast<I>(n);
  }
  // The parser stores negative integers as signed, so the lower limit is the one they can break:
  // -1 read as u32 is below 0 and throws.
  if (value.is_number_integer()) {
    const auto n = value.get<std::int64_t>();
    if (n < static_cast<std::int64_t>(std::numeric_limits<I>::min())) {
      throw JsonFieldError{fmt::format("invalid value: integer `{}`, expected {}", n, expected)};
    }
    return static_cast<I>(n);
  }
  // Floating point values land here too, so 5.0 is refused as an integer even though it is whole.
  fail_invalid_type(value, expected);
}

}  // namespace

std::string json_kind(const nlohmann::json& value) {
  switch (value.type()) {
    case nlohmann::json::value_t::null:
      return "null";
    case nlohmann::json::value_t::boolean:
      return fmt::format("boolean `{}`", value.get<bool>());
    case nlohmann::json::value_t::number_unsigned:
      return fmt::format("integer `{}`", value.get<std::uint64_t>());
    case nlohmann::json::value_t::number_integer:
      return fmt::format("integer `{}`", value.get<std::int64_t>());
    case nlohmann::json::value_t::number_float:
      return fmt::format("floating point `{}`", value.get<double>());
    case nlohmann::json::value_t::string:
      // dump adds the quotes and escapes. With the default handler it would throw on invalid
      // UTF-8; replace substitutes the bad bytes, so the failure text can still be built.
      return "string " + value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    case nlohmann::json::value_t::array:
      return "sequence";
    case nlohmann::json::value_t::object:
      return "map";
    default:
      return "a value of no JSON type";
  }
}

void fail_invalid_type(const nlohmann::json& value, std::string_view expected) {
  throw JsonFieldError{fmt::format("invalid type: {}, expected {}", json_kind(value), expected)};
}

bool read_bool(const nlohmann::json& value) {
  if (!value.is_boolean()) fail_invalid_type(value, "a boolean");
  return value.get<bool>();
}

double read_number(const nlohmann::json& value) {
  // Integers pass as well and are converted to double, which rounds those too large for it to hold
  // exactly.
  if (!value.is_number()) fail_invalid_type(value, "f64");
  return value.get<double>();
}

std::int32_t read_i32(const nlohmann::json& value) { return read_integer<std::int32_t>(value, "i32"); }
std::uint32_t read_u32(const nlohmann::json& value) { return read_integer<std::uint32_t>(value, "u32"); }
std::int64_t read_i64(const nlohmann::json& value) { return read_integer<std::int64_t>(value, "i64"); }

std::string read_string(const nlohmann::json& value) {
  if (!value.is_string()) fail_invalid_type(value, "a string");
  return value.get<std::string>();
}

// Only a reference is kept, so `value` must outlive this object and whatever at and find return.
JsonFields::JsonFields(const nlohmann::json& value) : object_(value) {
  if (!value.is_object()) fail_invalid_type(value, "a map");
}

const nlohmann::json& JsonFields::at(const char* key) const {
  const nlohmann::json* member = find(key);
  if (member == nullptr) throw JsonFieldError{fmt::format("missing field `{}`", key)};
  return *member;
}

// A member that is present but null gives a pointer to a JSON null, not nullptr; only an absent
// key does that.
const nlohmann::json* JsonFields::find(const char* key) const {
  auto it = object_.find(key);
  return it == object_.end() ? nullptr : &*it;
}

}  // namespace tavik::desktop_host
