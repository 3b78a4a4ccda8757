#pragma once
// Which chat-list entries reach the Home feed. Pure: reads its inputs and
// the profile cache, changes nothing. Main thread only (the profile cache).

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "src/ui/settings/home_settings/group_rules/home_group_rules.h"

namespace tavik::home_settings {

// The fields of a chat-list entry that the filter reads.
struct HomeFeedCandidate {
  std::string id;
  std::string title;
  std::string preview;          // the last message the chat list shows
  std::string alt_account_key;  // looked up when the title finds no profile
  std::vector<std::string> related_accounts;
  std::int64_t related_count = 0;
  std::int64_t unread_count = 0;
  bool flag = false;  // the entry's own flag
  bool is_group = false;
};

struct HomeFeedPick {
  std::string id;
  bool flag = false;  // true for a group; else the shell's flag, else the entry's
  bool operator==(const HomeFeedPick&) const = default;
};

// The filter's inputs; each must outlive the filter. An empty is_blocked
// blocks nobody.
struct HomeFeedInputs {
  std::span<const HomeFeedCandidate> entries;
  const HomeGroupRulesMap& rules;
  const std::map<std::string, bool, std::less<>>& shell_flags;
  std::function<bool(std::string_view account_id)> is_blocked;
};

// Steps through the entries once, in order.
class HomeFeedFilter {
 public:
  explicit HomeFeedFilter(HomeFeedInputs inputs) : inputs_(std::move(inputs)) {}
  // The next entry that passes, or none at the end.
  std::optional<HomeFeedPick> next_home_feed_entry();

 private:
  bool passes(const HomeFeedCandidate& entry) const;
  HomeFeedInputs inputs_;
  std::size_t next_ = 0;
};

}  // namespace tavik::home_settings
