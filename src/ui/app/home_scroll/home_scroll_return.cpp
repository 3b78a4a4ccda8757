/*
 * Keeps the Home scroll offset in the client store as text that reads back to the same double.
 */
#include "src/ui/app/home_scroll/home_scroll_return.h"

#include <array>
#include <charconv>
#include <cmath>
#include <string>

#include "client_store/typed_access.h"
#include "src/ui/local_store/proto/value_records.pb.h"

namespace tavik::home_scroll {

void save_home_scroll_return(double offset) {
  if (!std::isfinite(offset)) return;
  // The shortest exact form of a double takes at most 24 characters, so 32 are enough; 12.5 is
  // stored as "12.5".
  std::array<char, 32> text{};
  const auto [end, error] = std::to_chars(text.data(), text.data() + text.size(), offset);
  if (error != std::errc()) return;
  store::StringValue value;
  value.set_value(std::string(text.data(), end));
  app_client_store::set_value(kHomeScrollReturnKey, value);
}

std::optional<double> load_home_scroll_return() {
  const auto stored = app_client_store::get_value<store::StringValue>(kHomeScrollReturnKey);
  if (!stored) return std::nullopt;
  const std::string& text = stored->value();
  double offset = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), offset);
  // The whole text must be a number: "12.5px" stops at the "p" and gives nothing. from_chars also
  // accepts "inf" and "nan", hence the finite test.
  if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(offset)) return std::nullopt;
  return offset;
}

}  // namespace tavik::home_scroll
