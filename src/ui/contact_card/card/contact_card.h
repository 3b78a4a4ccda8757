#pragma once
// ContactCard: the full-window profile sheet of one account, in the shell's
// overlay layer (z-index 9500). From it the user adds, accepts, cancels or
// removes a friendship, tags a friend, opens the direct chat, blocks,
// unblocks or reports the account, keeps a private note, and sees mutual
// friends and groups, the account's role and powers in the group the card
// was opened from, and the account's collectible cards. On the own
// account the more button, the action row and the friend status card are
// not shown.
//
// Every write refuses in Law Enforcement mode with a toast; the Message
// button only refuses there while no inspection is selected. Server writes
// are the friend actions' tasks and outlive the card; the card's own
// lookups end with it. Main thread only.

#include <string>

#include "veltra/vdom/callback.h"
#include "veltra/vdom/element.h"

namespace tavik::contact_card {

struct ContactCardProps {
  std::string account_id;  // may be empty when only a handle is known
  std::string handle;      // the handle or name the opener knew
  // Where the card was opened from ("the Chats list", ...); kept on the card
  // as data-context.
  std::string context_label;
  // The group whose member list, message or info screen opened the card;
  // empty without one. It names the member by their nickname there and
  // shows the roles & permissions section.
  std::string group_id;
  veltra::Callback<> on_close;
  veltra::Callback<std::string, std::string> open_chat;  // (account id, label)
  veltra::Callback<std::string> open_group;              // a mutual group's id
  bool operator==(const ContactCardProps&) const = default;
};

veltra::Element ContactCard(const ContactCardProps& props);

}  // namespace tavik::contact_card
