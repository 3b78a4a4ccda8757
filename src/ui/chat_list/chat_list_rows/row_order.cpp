#include "src/ui/chat_list/chat_list_rows/row_order.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <tuple>
#include <utility>

#include "src/ui/chat_list/chat_list_stores/pin_stores.h"

namespace tavik::chat_list {

namespace {

// Not is_chat_pinned: an unpinned "self" sorts among the unpinned rows.
bool counts_as_pinned(const ChatListEntry& row, const PinOverrides& overrides) {
  if (auto it = overrides.find(row.id); it != overrides.end()) return it->second;
  return row.pinned_by_default;
}

std::optional<std::size_t> pin_position(const ChatListEntry& row, const std::vector<std::string>& order) {
  auto it = std::find(order.begin(), order.end(), row.id);
  if (it == order.end()) return std::nullopt;
  return static_cast<std::size_t>(it - order.begin());
}

// The order as a key: pinned first; among pinned rows a listed position
// before none; then newer activity, then the smaller order.
struct RowKey {
  bool unpinned;
  std::size_t pin_position;
  std::int64_t last_activity;
  std::uint32_t order;
  bool operator<(const RowKey& o) const {
    return std::tie(unpinned, pin_position, o.last_activity, order) <
           std::tie(o.unpinned, o.pin_position, last_activity, o.order);
  }
};

RowKey row_key(const ChatListEntry& row, const PinOverrides& overrides,
               const std::vector<std::string>& order) {
  const bool pinned = counts_as_pinned(row, overrides);
  const std::size_t position =
      pinned ? pin_position(row, order).value_or(std::numeric_limits<std::size_t>::max()) : 0;
  return {!pinned, position, row.last_activity, row.order};
}

}  // namespace

bool chat_list_row_order(const ChatListEntry& a, const ChatListEntry& b) {
  const PinOverrides& overrides = PIN_OVERRIDES.read();
  const std::vector<std::string>& order = PINNED_ORDER.read();
  return row_key(a, overrides, order) < row_key(b, overrides, order);
}

void sort_chat_list_rows(std::vector<const ChatListEntry*>& rows) {
  // Each row's key read once, not at every comparison.
  const PinOverrides& overrides = PIN_OVERRIDES.read();
  const std::vector<std::string>& order = PINNED_ORDER.read();
  std::vector<std::pair<RowKey, const ChatListEntry*>> keyed;
  keyed.reserve(rows.size());
  for (const ChatListEntry* row : rows) keyed.emplace_back(row_key(*row, overrides, order), row);
  std::stable_sort(keyed.begin(), keyed.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  for (std::size_t i = 0; i < rows.size(); ++i) rows[i] = keyed[i].second;
}

}  // namespace tavik::chat_list
