#pragma once
// Who a card can be gifted to in the open chat: the members of a group
// channel (not the user), or the peer of a direct message; narrowed by the
// sheet's search. Reads the members cache, the profile cache and the DM
// records as they are now. Main thread only.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tavik::brainrot_cards_popup {

struct GiftRecipient {
  std::string account_id;  // where the gift goes; may be blank for an unresolved peer
  std::string label;       // the shown name
  std::string handle;      // the user name; may be empty
  bool operator==(const GiftRecipient&) const = default;
};

inline constexpr std::size_t kMaxShownRecipients = 6;

// The members listed under `members_key` in the members cache, in list
// order: the signed-in account skipped; the handle the member's user name,
// else its cached profile's; the label the member's name in that chat, else
// the handle (none: skipped); the first member of each lower-cased handle
// (or label, without a handle) kept.
std::vector<GiftRecipient> group_recipients(std::string_view members_key);

// The DM's peer: "tavikaccountid" + its stored number (blank below 1), its
// names from the cached profile, else from the DM's genesis record. None
// when neither name is known.
std::vector<GiftRecipient> dm_recipients(std::string_view chat_id);

// The first kMaxShownRecipients whose lower-cased handle, or else label,
// holds the trimmed, lower-cased search; all pass a blank search.
std::vector<GiftRecipient> filter_recipients(const std::vector<GiftRecipient>& all, std::string_view search);

}  // namespace tavik::brainrot_cards_popup
