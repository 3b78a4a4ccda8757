/*
 * Decides entry by entry what the Home feed shows. next_home_feed_entry walks the list with a
 * cursor and asks passes; groups are judged by their own rule, direct chats by the block check and
 * then by whether the peer looks like a stranger.
 */
#include "src/ui/settings/home_settings/group_rules/home_feed_filter.h"

#include <algorithm>
#include <utility>

#include "src/models/ascii_case.h"
#include "src/models/white_space.h"
#include "src/ui/chat_messages_api/account/profile_cache.h"

namespace tavik::home_settings {

namespace {

bool group_passes(const HomeFeedCandidate& entry, const HomeGroupRulesMap& rules) {
  auto found = rules.find(entry.id);
  // A group without a stored rule gets the default flags, which is not the same as a rule with all
  // flags off.
  const HomeGroupRules rule = found != rules.end() ? found->second : HomeGroupRules{};
  if (rule.all) return true;
  // Lowercased so that "Look @EVERYONE" matches.
  const std::string preview = models::ascii_lower(entry.preview);
  return (rule.everyone && preview.find("@everyone") != std::string::npos) ||
         (rule.you && entry.unread_count != 0) || (rule.role && preview.find("@role") != std::string::npos);
}

std::optional<std::string> peer_account(const HomeFeedCandidate& entry) {
  auto profile = api::cached_profile_lookup(entry.title);
  // The second key is tried only when the title finds no profile. The id is trimmed below so that
  // it compares equal to a blocked id.
  if (!profile) profile = api::cached_profile_lookup(entry.alt_account_key);
  if (!profile) return std::nullopt;
  std::string id(models::trim_white_space(profile->tavikaccountid()));
  if (id.empty()) return std::nullopt;
  return id;
}

std::size_t digit_count(std::string_view text) {
  return static_cast<std::size_t>(std::ranges::count_if(text, [](char c) { return c >= '0' && c <= '9'; }));
}

}  // namespace

bool HomeFeedFilter::passes(const HomeFeedCandidate& entry) const {
  if (entry.id == "self") return false;
  if (entry.is_group) return group_passes(entry, inputs_.rules);
  if (auto account = peer_account(entry); account && inputs_.is_blocked && inputs_.is_blocked(*account))
    return false;
  // Few digits and no shared contacts: a stranger, let in only by some
  // group's DM/FR switch. A phone number (7+ digits) always passes.
  const bool stranger = digit_count(entry.title) + digit_count(entry.preview) < 7 &&
                        entry.related_accounts.empty() && entry.related_count == 0 && !inputs_.rules.empty();
  // "555" with preview "010" has six digits and may be a stranger; "0100" makes seven and passes.
  if (!stranger) return true;
  return std::ranges::any_of(inputs_.rules, [](const auto& pair) { return pair.second.dm_fr; });
}

std::optional<HomeFeedPick> HomeFeedFilter::next_home_feed_entry() {
  while (next_ < inputs_.entries.size()) {
    // The cursor moves before the check, so a rejected entry is not visited again.
    const HomeFeedCandidate& entry = inputs_.entries[next_++];
    if (!passes(entry)) continue;
    if (entry.is_group) return HomeFeedPick{entry.id, true};
    // A shell flag wins even when it is false.
    auto shell = inputs_.shell_flags.find(entry.id);
    return HomeFeedPick{entry.id, shell != inputs_.shell_flags.end() ? shell->second : entry.flag};
  }
  return std::nullopt;
}

}  // namespace tavik::home_settings
