#pragma once
// The user's own reactions, stored under "app.chat.my_reactions" (a
// MyReactionsList). The user-state push sends them and the pull adds the
// server's. Main thread only.

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <tuple>

#include "veltra/vdom/global_signal.h"

namespace tavik::user_content {

inline constexpr std::string_view kMyReactionsKey = "app.chat.my_reactions";

struct MyReaction {
  std::string chat_id;
  std::int32_t msg_id = 0;
  std::string emoji;
  auto operator<=>(const MyReaction&) const = default;
};

// A reaction named without owning its texts, for lookups.
struct MyReactionKey {
  std::string_view chat_id;
  std::int32_t msg_id = 0;
  std::string_view emoji;
};

// The order of (chat id, message id, emoji); finds by key without a copy.
struct MyReactionOrder {
  using is_transparent = void;
  template <typename A, typename B>
  bool operator()(const A& a, const B& b) const {
    return std::tie(a.chat_id, a.msg_id, a.emoji) < std::tie(b.chat_id, b.msg_id, b.emoji);
  }
};

using MyReactions = std::set<MyReaction, MyReactionOrder>;

// The stored entries, equal ones collapsed; empty when absent (quietly) or
// undecodable (with the store's decode-failure line).
MyReactions init_my_reactions_signal();

inline veltra::GlobalSignal<MyReactions> MY_REACTIONS{init_my_reactions_signal};

// Stores the whole set.
void save_my_reactions();

// The service's reactions of one chat (message id -> emoji) replace the
// chat's entries, and the set is stored. Ids keep their low 32 bits, as the
// set holds them.
void store_my_reactions(std::string_view chat_id, const std::map<std::uint64_t, std::string>& by_message);

}  // namespace tavik::user_content
