#include "src/ui/state/home_scroll/home_scroll_reader.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include "src/ui/state/home_scroll/home_scroll_return.h"
#include "veltra/vdom/document.h"

namespace tavik::home_scroll {

extern const std::string_view kHomeScrollReaderScript;

namespace {

// A whole finite number as the page's String() prints one.
std::optional<double> parse_offset(std::string_view text) {
  if (text.empty()) return std::nullopt;
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

}  // namespace

veltra::Task<void> save_home_scroll_from_page() {
  auto script = veltra::evaluate(kHomeScrollReaderScript);
  const auto answer = co_await script->recv();
  if (!answer || !answer->is_string()) co_return;
  if (const auto offset = parse_offset(answer->get<std::string>())) save_home_scroll_return(*offset);
}

}  // namespace tavik::home_scroll
