/*
 * Adds the signed-in account's reaction to one message, or takes it back if it is already there.
 * `toggle_reaction` finds the message by local id, lets `toggle_chip` edit a local list, then
 * stores and publishes that list. Without an account or a matching message nothing changes.
 */
#include "src/ui/chat_view/mod/reaction_toggle.h"

#include <algorithm>
#include <string>

#include "src/ui/app/identity/identity.h"
#include "src/ui/app/toast/le_refusal.h"
#include "src/ui/chat_local/chat_cache.h"
#include "src/ui/chat_view/mod/own_reactions.h"

namespace tavik::chat_view {

namespace {

void toggle_chip(wire::ChatMessage& m, std::string_view emoji, const std::string& account) {
  auto* chips = m.mutable_reactions();
  auto chip = std::ranges::find(*chips, emoji, &wire::ChatMessageReaction::emoji);
  // A yes here implies that `chip` was found and lists the account, which the two lines below rely
  // on.
  if (reaction_has_account(*chips, emoji, account)) {
    auto* ids = chip->mutable_tavikaccountid();
    ids->erase(std::ranges::find(*ids, account));
    // A chip whose last account has gone is removed, so no emoji stays with a count of zero.
    if (ids->empty()) chips->erase(chip);
    return;
  }
  if (chip == chips->end()) {
    wire::ChatMessageReaction* added = chips->Add();
    added->set_emoji(std::string(emoji));
    added->add_tavikaccountid(account);
    return;
  }
  chip->add_tavikaccountid(account);
}

}  // namespace

void toggle_reaction(const veltra::Signal<ChatMessageList>& messages, std::uint32_t local_id,
                     std::string_view emoji, std::string_view chat_key) {
  if (toast::refuse_in_le_mode()) return;
  const std::optional<std::string> account = identity::signed_in_account_id();
  if (!account) return;
  ChatMessageList list = messages.peek();
  const auto& items = list.items.list();
  auto found = std::ranges::find_if(items, [&](const wire::ChatMessage& m) { return m.id() == local_id; });
  if (found == items.end()) return;
  // An index, because `found` belongs to the read-only list while the edit goes through `mut()`.
  const auto index = static_cast<std::size_t>(found - items.begin());
  toggle_chip(list.items.mut()[index], emoji, *account);
  // Stored before `set`, which moves the list away.
  chat_local::save_chat_messages_local(chat_key, list.items);
  messages.set(std::move(list));
}

}  // namespace tavik::chat_view
