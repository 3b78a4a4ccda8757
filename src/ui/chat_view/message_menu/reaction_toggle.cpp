#include "src/ui/chat_view/message_menu/reaction_toggle.h"

#include <algorithm>
#include <map>
#include <string>
#include <utility>

#include "src/ui/chat_history_api/reaction_writes.h"
#include "src/ui/chat_local/dm_chat_ids.h"
#include "src/ui/chat_view/message_menu/own_reactions.h"
#include "src/ui/chat_view/message_row/message_row.h"
#include "src/ui/state/app_switches/app_switches.h"
#include "src/ui/state/identity/identity.h"
#include "src/ui/state/toast/le_refusal.h"
#include "src/ui/state/user_content/my_reactions.h"

namespace tavik::chat_view {

namespace {

// Whether the account joined the chip (else it left).
bool toggle_chip(wire::ChatMessage& m, std::string_view emoji, const std::string& account) {
  auto* chips = m.mutable_reactions();
  auto chip = std::ranges::find(*chips, emoji, &wire::ChatMessageReaction::emoji);
  if (reaction_has_account(*chips, emoji, account)) {
    auto* ids = chip->mutable_tavikaccountid();
    ids->erase(std::ranges::find(*ids, account));
    if (ids->empty()) chips->erase(chip);
    return false;
  }
  if (chip == chips->end()) {
    wire::ChatMessageReaction* added = chips->Add();
    added->set_emoji(std::string(emoji));
    added->add_tavikaccountid(account);
    return true;
  }
  chip->add_tavikaccountid(account);
  return true;
}

// The user's list keeps message ids in 32 bits, as the user state carries them.
std::uint64_t list_id(std::uint64_t message_id) { return static_cast<std::uint32_t>(message_id); }

void update_own_reactions(const std::string& chat, std::uint64_t target, std::string_view emoji, bool added) {
  std::map<std::uint64_t, std::string> by_message;
  for (const user_content::MyReaction& r : user_content::MY_REACTIONS.peek()) {
    if (r.chat_id == chat) by_message[list_id(static_cast<std::uint32_t>(r.msg_id))] = r.emoji;
  }
  if (added) {
    by_message[list_id(target)] = std::string(emoji);
  } else {
    by_message.erase(list_id(target));
  }
  user_content::store_my_reactions(chat, by_message);
  app_switches::schedule_user_state_push();
}

}  // namespace

void toggle_reaction(const conversation::Conversation& open, std::uint32_t local_id, std::string_view emoji) {
  if (toast::refuse_in_le_mode()) return;
  const std::optional<std::string> account = identity::signed_in_account_id();
  if (!account) return;
  std::optional<wire::ChatMessage> m = conversation::open_message(open, local_id);
  if (!m) return;
  const std::string chat_key = open.chat_key.peek();
  // A reaction that could name no chat would reach no one.
  std::optional<std::string> holder = message_chat(chat_key, *m);
  // A note is named by the notes channel the service keeps it in.
  if (holder == "self") holder = chat_local::self_notes_chat_id();
  if (!holder) return;
  const bool added = toggle_chip(*m, emoji, *account);

  const std::uint64_t server_id =
      m->server_message_id() > 0 ? static_cast<std::uint64_t>(m->server_message_id()) : 0;
  std::uint64_t target = m->id();
  if (server_id > 0) {
    target = server_id;
  } else if (m->source_message_id() > 0) {
    target = static_cast<std::uint64_t>(m->source_message_id());
  }
  std::string chat = *std::move(holder);
  update_own_reactions(chat, target, emoji, added);

  conversation::replace_message(open, chat_key, *m);
  if (server_id == 0) return;
  // Kept until the service has it: offline it goes when the link is back.
  api::queue_reaction_write(std::move(chat), target, std::string(emoji), !added);
}

}  // namespace tavik::chat_view
