/*
 * Builds the candidates for a card gift from cached data and narrows them by the search text. A
 * group gives one entry for each distinct handle or label, a DM at most one entry. The limit on
 * shown rows is applied only in the filter, so a search reaches members beyond the first six.
 */
#include "src/ui/chat_view/brainrot_cards_popup/gift_recipients.h"

#include <set>

#include "src/models/ascii_case.h"
#include "src/models/white_space.h"
#include "src/ui/chat_messages_api/account/profile_cache.h"
#include "src/ui/chat_messages_api/dm_routes/dm_genesis.h"
#include "src/ui/state/chat_open/dm_peer_numbers.h"
#include "src/ui/state/group_members/group_members.h"
#include "src/ui/state/identity/identity.h"
#include "src/ui/state/member_names/display_name_in_chat.h"

namespace tavik::brainrot_cards_popup {

namespace {

std::string profile_handle(std::string_view account_id) {
  if (account_id.empty()) return {};
  const auto profile = api::cached_profile(account_id);
  return profile && profile->has_username() ? models::trimmed(profile->username()) : std::string();
}

}  // namespace

std::vector<GiftRecipient> group_recipients(std::string_view members_key) {
  std::vector<GiftRecipient> out;
  const auto& by_group = group_members::GROUP_MEMBERS.read();
  const auto list = by_group.find(members_key);
  if (list == by_group.end()) return out;
  // Blank when nobody is signed in; the check in the loop then skips no one.
  const std::string self = identity::signed_in_account_id().value_or(std::string());
  std::set<std::string> seen;
  for (const auto& member : list->second) {
    const std::string& id = member.tavikaccountid;
    if (!id.empty() && !self.empty() && id == self) continue;
    std::string handle = models::trimmed(member.username);
    if (handle.empty()) handle = profile_handle(id);
    // The name is looked up under members_key, the key the list was found by.
    std::string label = member_names::display_name_or(members_key, id);
    if (label.empty()) label = handle;
    if (label.empty()) continue;
    // Handles and bare labels share one set, so a member labelled "Sam" without a handle blocks a
    // later one with the handle "sam". Nameless members are skipped before this and claim no key.
    if (!seen.insert(models::ascii_lower(handle.empty() ? label : handle)).second) continue;
    out.push_back({id, std::move(label), std::move(handle)});
  }
  return out;
}

std::vector<GiftRecipient> dm_recipients(std::string_view chat_id) {
  std::string id;
  // A missing number, one below 1 or one without an account key leaves the id blank; the peer is
  // still returned if a name is known.
  if (const auto number = chat_open::lookup_dm_peer_account_number(chat_id); number && *number >= 1)
    id = chat_open::account_key_for(*number).value_or(std::string());
  const auto profile = id.empty() ? std::nullopt : api::cached_profile(id);
  const auto genesis = api::dm_genesis_for(chat_id);
  std::string handle =
      profile && profile->has_username() ? models::trimmed(profile->username()) : std::string();
  // Handle and label fall back separately, so one entry can mix sources: label "Eight P" from the
  // profile, handle "eight" from the genesis record.
  if (handle.empty() && genesis) handle = models::trimmed(genesis->peer_username());
  std::string label = profile ? models::trimmed(profile->display_name()) : std::string();
  if (label.empty() && genesis) label = models::trimmed(genesis->peer_display());
  if (label.empty()) label = handle;
  if (label.empty() && handle.empty()) return {};
  return {{std::move(id), std::move(label), std::move(handle)}};
}

std::vector<GiftRecipient> filter_recipients(const std::vector<GiftRecipient>& all, std::string_view search) {
  // Lower-casing covers ASCII letters only, so other letters must match exactly.
  const std::string s = models::ascii_lower(models::trim_white_space(search));
  std::vector<GiftRecipient> out;
  for (const auto& r : all) {
    // Checked before each match, so the result keeps the input order and ends at the sixth hit.
    if (out.size() == kMaxShownRecipients) break;
    if (s.empty() || models::ascii_lower(r.handle).find(s) != std::string::npos ||
        models::ascii_lower(r.label).find(s) != std::string::npos)
      out.push_back(r);
  }
  return out;
}

}  // namespace tavik::brainrot_cards_popup
