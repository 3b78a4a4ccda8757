#pragma once
// Who reacted with what on every message this process has fetched: the rows
// of the history answers carry every reacting account, the local message
// records do not. Kept in memory only; the sign-out reset empties it. Main
// thread only.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "veltra/vdom/global_signal.h"
#include "wire/proto/chat_messages.pb.h"

namespace tavik::api {

// Emoji -> the accounts that reacted with it, in the row's order.
using ReactionMap = std::map<std::string, std::vector<std::string>>;

// A message's key as a lookup takes it, so that a frame's chat id is not
// copied into a key for every lookup.
using MessageKeyView = std::pair<std::string_view, std::int64_t>;

// A stored key and its view hash alike.
struct MessageKeyHash {
  using is_transparent = void;
  std::size_t operator()(const MessageKeyView& key) const noexcept {
    return std::hash<std::string_view>{}(key.first) ^
           (std::hash<std::int64_t>{}(key.second) * 0x9E3779B97F4A7C15ull);
  }
};
struct MessageKeyEqual {
  using is_transparent = void;
  bool operator()(const MessageKeyView& a, const MessageKeyView& b) const noexcept { return a == b; }
};
// (chat id, message id) -> its reactions. Hashed: every reaction frame looks
// its message up among all the fetched ones.
using ReactionIndex =
    std::unordered_map<std::pair<std::string, std::int64_t>, ReactionMap, MessageKeyHash, MessageKeyEqual>;

inline veltra::GlobalSignal<ReactionIndex> REACTION_INDEX{[] { return ReactionIndex{}; }};

// Replaces the entry of every row with a positive message id by the row's
// reactions, or removes it when the row has none; one write for the page.
void index_row_reactions(const std::string& chat_id, const std::vector<wire::MessageRow>& rows);

}  // namespace tavik::api
