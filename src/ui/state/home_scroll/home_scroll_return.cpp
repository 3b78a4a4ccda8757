#include "src/ui/state/home_scroll/home_scroll_return.h"

#include <array>
#include <charconv>
#include <cmath>
#include <string>

#include "src/ui/local_store/string_values.h"

namespace tavik::home_scroll {

void save_home_scroll_return(double offset) {
  if (!std::isfinite(offset)) return;
  std::array<char, 32> text{};
  const auto [end, error] = std::to_chars(text.data(), text.data() + text.size(), offset);
  if (error != std::errc()) return;
  local_store::put_string_value(kHomeScrollReturnKey, std::string_view(text.data(), end));
}

std::optional<double> load_home_scroll_return() {
  const auto stored = local_store::get_string_value(kHomeScrollReturnKey);
  if (!stored) return std::nullopt;
  const std::string& text = *stored;
  double offset = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), offset);
  if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(offset)) return std::nullopt;
  return offset;
}

}  // namespace tavik::home_scroll
