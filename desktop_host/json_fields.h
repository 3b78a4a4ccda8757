#pragma once
// Reading fields of untrusted JSON into typed values, with failure texts that
// name what was found and what was expected ("invalid type: integer `5`,
// expected a string", "missing field `key`").

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace tavik::desktop_host {

// What a JSON value is, for failure texts: "null", "boolean `true`",
// "integer `5`", "floating point `1.5`", "string \"a\"", "sequence", "map".
std::string json_kind(const nlohmann::json& value);

// Thrown by the readers below; decoders catch it at their edge.
struct JsonFieldError {
  std::string reason;
};

[[noreturn]] void fail_invalid_type(const nlohmann::json& value, std::string_view expected);

bool read_bool(const nlohmann::json& value);
double read_number(const nlohmann::json& value);
std::int32_t read_i32(const nlohmann::json& value);
std::uint32_t read_u32(const nlohmann::json& value);
std::int64_t read_i64(const nlohmann::json& value);
std::string read_string(const nlohmann::json& value);

// The members of one JSON object; keys it does not ask for are ignored.
class JsonFields {
 public:
  // Fails unless `value` is an object.
  explicit JsonFields(const nlohmann::json& value);

  // A required member; fails with "missing field `key`".
  const nlohmann::json& at(const char* key) const;
  // An optional member: null when absent.
  const nlohmann::json* find(const char* key) const;

  bool boolean(const char* key) const { return read_bool(at(key)); }
  double number(const char* key) const { return read_number(at(key)); }
  std::int32_t i32(const char* key) const { return read_i32(at(key)); }
  std::uint32_t u32(const char* key) const { return read_u32(at(key)); }
  std::int64_t i64(const char* key) const { return read_i64(at(key)); }
  std::string text(const char* key) const { return read_string(at(key)); }

 private:
  const nlohmann::json& object_;
};

// A JSON array, each item read by `read`.
template <typename F>
auto read_list(const nlohmann::json& value, F read) {
  if (!value.is_array()) fail_invalid_type(value, "a sequence");
  std::vector<decltype(read(value))> out;
  out.reserve(value.size());
  for (const nlohmann::json& item : value) out.push_back(read(item));
  return out;
}

}  // namespace tavik::desktop_host
