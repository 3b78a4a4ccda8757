#include "src/models/decimal.h"

#include <charconv>
#include <system_error>

namespace tavik::models {

namespace {

// Drops a leading "+" unless a second sign follows it.
std::optional<std::string_view> without_plus(std::string_view text) {
  if (!text.starts_with('+')) return text;
  text.remove_prefix(1);
  if (text.starts_with('+') || text.starts_with('-')) return std::nullopt;
  return text;
}

template <typename T, typename... Args>
std::optional<T> parse_whole(std::string_view text, Args... args) {
  T value{};
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value, args...);
  if (ec != std::errc() || ptr != end) return std::nullopt;
  return value;
}

}  // namespace

std::optional<std::int64_t> parse_i64(std::string_view text) {
  auto rest = without_plus(text);
  if (!rest || rest->empty()) return std::nullopt;
  return parse_whole<std::int64_t>(*rest, 10);
}

std::optional<std::uint64_t> parse_u64(std::string_view text) {
  auto rest = without_plus(text);
  if (!rest || rest->empty() || rest->front() == '-') return std::nullopt;
  return parse_whole<std::uint64_t>(*rest, 10);
}

std::optional<double> parse_f64(std::string_view text) {
  auto rest = without_plus(text);
  if (!rest || rest->empty()) return std::nullopt;
  // from_chars also takes "nan(chars)"; only the bare word is a number here.
  if (rest->find('(') != std::string_view::npos) return std::nullopt;
  return parse_whole<double>(*rest, std::chars_format::general);
}

}  // namespace tavik::models
