#include "src/ui/chat_list/chat_list_rows/row_order.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <tuple>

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

}  // namespace

bool chat_list_row_order(const ChatListEntry& a, const ChatListEntry& b) {
  const PinOverrides& overrides = PIN_OVERRIDES.read();
  const bool a_pinned = counts_as_pinned(a, overrides);
  const bool b_pinned = counts_as_pinned(b, overrides);
  if (a_pinned != b_pinned) return a_pinned;
  if (a_pinned) {
    const std::vector<std::string>& order = PINNED_ORDER.read();
    const auto pa = pin_position(a, order);
    const auto pb = pin_position(b, order);
    if (pa && pb) {
      if (*pa != *pb) return *pa < *pb;
    } else if (pa || pb) {
      return pa.has_value();
    }
  }
  if (a.last_activity != b.last_activity) return a.last_activity > b.last_activity;
  return a.order < b.order;
}

void sort_chat_list_rows(std::vector<const ChatListEntry*>& rows) {
  // The comparison above as a key: pinned first; among pinned rows a listed
  // position before none; then newer activity, then the smaller order.
  struct Keyed {
    bool unpinned;
    std::size_t pin_position;
    std::int64_t last_activity;
    std::uint32_t order;
    const ChatListEntry* row;
    bool operator<(const Keyed& o) const {
      return std::tie(unpinned, pin_position, o.last_activity, order) <
             std::tie(o.unpinned, o.pin_position, last_activity, o.order);
    }
  };
  const PinOverrides& overrides = PIN_OVERRIDES.read();
  const std::vector<std::string>& order = PINNED_ORDER.read();
  std::vector<Keyed> keyed;
  keyed.reserve(rows.size());
  for (const ChatListEntry* row : rows) {
    const bool pinned = counts_as_pinned(*row, overrides);
    std::size_t position = 0;
    if (pinned) position = pin_position(*row, order).value_or(std::numeric_limits<std::size_t>::max());
    keyed.push_back({!pinned, position, row->last_activity, row->order, row});
  }
  std::stable_sort(keyed.begin(), keyed.end());
  for (std::size_t i = 0; i < rows.size(); ++i) rows[i] = keyed[i].row;
}

}  // namespace tavik::chat_list
