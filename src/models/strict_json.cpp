#include "src/models/strict_json.h"

#include <fmt/format.h>

#include <optional>
#include <utility>
#include <vector>

#include "veltra/logging.h"

namespace tavik::models {

namespace {

// One pass over the text, without building anything: how deep do arrays and
// objects nest outside strings? Stops at the first level beyond the bound.
std::optional<std::string> nesting_error(std::string_view text) {
  std::size_t depth = 0;
  bool in_string = false;
  bool escaped = false;
  for (char c : text) {
    if (in_string) {
      if (escaped) {
        escaped = false;
      } else if (c == '\\') {
        escaped = true;
      } else if (c == '"') {
        in_string = false;
      }
      continue;
    }
    switch (c) {
      case '"':
        in_string = true;
        break;
      case '[':
      case '{':
        if (++depth > kMaxJsonDepth) return fmt::format("nested deeper than {} levels", kMaxJsonDepth);
        break;
      case ']':
      case '}':
        if (depth > 0) --depth;
        break;
      default:
        break;
    }
  }
  return std::nullopt;
}

// Builds the value as the parser reads it, in one pass: each member name is
// looked up once in the object it joins, so a name given twice is refused
// where it stands. Returning false stops the parse; `refusal` then says why.
class StrictBuilder {
 public:
  using json = nlohmann::json;

  explicit StrictBuilder(json& root) : root_(root) {}

  bool null() { return place(nullptr); }
  bool boolean(bool value) { return place(value); }
  bool number_integer(json::number_integer_t value) { return place(value); }
  bool number_unsigned(json::number_unsigned_t value) { return place(value); }
  bool number_float(json::number_float_t value, const json::string_t&) { return place(value); }
  bool string(json::string_t& value) { return place(std::move(value)); }
  bool binary(json::binary_t& value) { return place(std::move(value)); }

  bool start_object(std::size_t) { return open(json::value_t::object); }
  bool start_array(std::size_t) { return open(json::value_t::array); }
  bool end_object() { return close(); }
  bool end_array() { return close(); }

  bool key(json::string_t& name) {
    auto& members = open_.back()->get_ref<json::object_t&>();
    auto [at, added] = members.try_emplace(std::move(name));
    if (!added) {
      refusal = fmt::format("duplicate member \"{}\"", at->first);
      return false;
    }
    member_ = &at->second;
    return true;
  }

  template <class Exception>
  bool parse_error(std::size_t, const std::string&, const Exception& error) {
    refusal = error.what();
    return false;
  }

  std::string refusal;

 private:
  // A value read goes to the root, the end of the innermost array, or the
  // member just named; `placed_` is where it went.
  template <class Value>
  bool place(Value&& value) {
    if (open_.empty()) {
      root_ = json(std::forward<Value>(value));
      placed_ = &root_;
    } else if (json& parent = *open_.back(); parent.is_array()) {
      auto& items = parent.get_ref<json::array_t&>();
      items.emplace_back(std::forward<Value>(value));
      placed_ = &items.back();
    } else {
      *member_ = json(std::forward<Value>(value));
      placed_ = member_;
    }
    return true;
  }

  // An array or object opens where a value would go; what is read next goes
  // into it until it closes.
  bool open(json::value_t kind) {
    place(kind);
    open_.push_back(placed_);
    return true;
  }

  bool close() {
    open_.pop_back();
    return true;
  }

  json& root_;
  std::vector<json*> open_;  // the arrays and objects being read, innermost last
  json* member_ = nullptr;   // the member a value read in an object goes to
  json* placed_ = nullptr;   // the value read last
};

}  // namespace

std::expected<nlohmann::json, std::string> parse_json_bounded(std::string_view text) {
  if (auto deep = nesting_error(text)) return std::unexpected(std::move(*deep));
  nlohmann::json value = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (value.is_discarded()) return std::unexpected(std::string("the text is not one JSON value"));
  return value;
}

std::expected<nlohmann::json, std::string> parse_json_strict(std::string_view text) {
  if (auto deep = nesting_error(text)) return std::unexpected(std::move(*deep));
  nlohmann::json value;
  StrictBuilder builder(value);
  const bool read = nlohmann::json::sax_parse(text.data(), text.data() + text.size(), &builder);
  if (!read) return std::unexpected(std::move(builder.refusal));
  return value;
}

nlohmann::json parse_json_or_discarded(std::string_view text, std::string_view what) {
  if (auto deep = nesting_error(text)) {
    veltra::log::logger("json")->warn("refused {}: {}", what, *deep);
    return nlohmann::json(nlohmann::json::value_t::discarded);
  }
  return nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
}

}  // namespace tavik::models
