/*
 * Asks the page's clock for its offset through a short script, parses the text it sends back and
 * flips the sign.
 */
#include "src/ui/state/tz_detect/tz_detect.h"

#include <charconv>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>

#include "veltra/vdom/document.h"

namespace tavik::tz_detect {

veltra::Task<std::optional<std::int32_t>> detect_js_timezone_offset() {
  auto script =
      veltra::evaluate("const offset = new Date().getTimezoneOffset();veltra.send(offset.toString());");
  auto value = co_await script->recv();
  if (!value || !value->is_string()) co_return std::nullopt;
  const std::string& text = value->get_ref<const std::string&>();
  std::int32_t behind = 0;
  // from_chars must consume the whole text: "3.5" stops at the point and "99999999999" is out of
  // range. The smallest value is refused because its negation does not fit.
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), behind);
  // The page counts minutes behind UTC.
  if (error != std::errc() || end != text.data() + text.size() ||
      behind == std::numeric_limits<std::int32_t>::min()) {
    co_return std::nullopt;
  }
  co_return -behind;
}

}  // namespace tavik::tz_detect
