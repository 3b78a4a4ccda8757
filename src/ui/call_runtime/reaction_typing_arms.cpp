#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "src/models/clock.h"
#include "src/ui/call_runtime/dm_members.h"
#include "src/ui/call_runtime/frame_arms.h"
#include "src/ui/call_runtime/typing_peers.h"
#include "src/ui/chat_messages_api/reaction_index.h"
#include "src/ui/state/identity/identity.h"
#include "veltra/logging.h"
#include "veltra/main_thread.h"
#include "veltra/vdom/global_state.h"

namespace tavik::call_runtime::detail {

namespace {

bool has_reaction(const api::ReactionIndex& index, const api::MessageKeyView& key, const std::string& emoji,
                  const std::string& account) {
  const auto message = index.find(key);
  if (message == index.end()) return false;
  const auto accounts = message->second.find(emoji);
  if (accounts == message->second.end()) return false;
  return std::find(accounts->second.begin(), accounts->second.end(), account) != accounts->second.end();
}

}  // namespace

void apply_reaction(const wire::ReactionChanged& change) {
  if (identity::is_signed_in_account(change.tavikaccountid())) return;
  const auto log = [] { return veltra::log::logger("app::ui::chat_messages_api::client"); };
  if (change.message_snowflake() < 1 || change.channel_id().empty() || change.emoji().empty()) {
    log()->warn("reaction_changed: skip — channel_id={} msg_snowflake={} emoji={}", change.channel_id(),
                change.message_snowflake(), change.emoji());
    return;
  }
  const bool added = change.action() == "added";
  if (!added && change.action() != "removed") {
    log()->warn("reaction_changed: unknown action {}", change.action());
    return;
  }
  if (from_outside_dm(change.channel_id(), change.tavikaccountid(), "reaction")) return;
  const api::MessageKeyView key{change.channel_id(), change.message_snowflake()};
  if (has_reaction(api::REACTION_INDEX.peek(), key, change.emoji(), change.tavikaccountid()) == added) return;
  // Changed in place: the index holds every fetched message's reactions.
  api::REACTION_INDEX.change([&](api::ReactionIndex& index) {
    const auto entry = index.try_emplace({change.channel_id(), change.message_snowflake()}).first;
    api::ReactionMap& reactions = entry->second;
    auto& accounts = reactions[change.emoji()];
    const auto found = std::find(accounts.begin(), accounts.end(), change.tavikaccountid());
    if (added && found == accounts.end()) accounts.push_back(change.tavikaccountid());
    if (!added && found != accounts.end()) accounts.erase(found);
    if (accounts.empty()) reactions.erase(change.emoji());
    if (reactions.empty()) index.erase(entry);
    return true;
  });
}

namespace {

// Typing frames wait here until the end of the loop's turn: a burst of them
// collapses into the latest of each chat and sender before any of it is
// applied, so a flood costs one write, not one per frame.
struct ParkedTyping {
  std::map<std::pair<std::string, std::string>, bool> latest;  // (chat, sender) -> is typing
  bool flush_posted = false;
};
veltra::GlobalState<ParkedTyping> PARKED_TYPING;

void apply_latest_typing(const std::string& channel, const std::string& account, bool is_typing) {
  // Every typing frame clears what expired, also one that is dropped below
  // (note_typing prunes first).
  const std::int64_t now_ms = models::now_unix_ms();
  const bool dropped = account.empty() || channel.empty() || identity::is_signed_in_account(account) ||
                       channel == "home" || channel == "self" || from_outside_dm(channel, account, "typing");
  if (dropped) return prune_typing_peers(now_ms);
  note_typing(channel, account, is_typing, now_ms);
}

void flush_parked_typing() {
  // A sign-out between the post and now emptied the parked frames.
  ParkedTyping parked = std::exchange(*PARKED_TYPING, ParkedTyping());
  for (const auto& [key, is_typing] : parked.latest) apply_latest_typing(key.first, key.second, is_typing);
}

}  // namespace

void apply_typing(const wire::Typing& typing) {
  ParkedTyping& parked = *PARKED_TYPING;
  // `from` is empty when absent.
  parked.latest.insert_or_assign(std::pair(typing.channel_id(), typing.from()), typing.is_typing());
  if (std::exchange(parked.flush_posted, true)) return;
  veltra::post_to_main(flush_parked_typing);
}

}  // namespace tavik::call_runtime::detail
