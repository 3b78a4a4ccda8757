/*
 * Renders the typing line from the shared typing state and keeps that state pruned while mounted.
 * The render reads the open chat and the typists, so a change of either draws the line anew. An
 * effect passes the earliest expiry to a sleeping task, which prunes at that time; the pruned
 * state then brings the next render. The due time lives in a hook shared by the effect and its
 * tasks, which lets a task see that a sooner one has replaced it.
 */
#include "src/ui/chat_view/typing_indicator/typing_indicator.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "src/models/clock.h"
#include "src/ui/call_runtime/typing_peers.h"
#include "src/ui/state/inbound_dm_records/dm_peer_account.h"
#include "src/ui/state/member_names/display_name_in_chat.h"
#include "veltra/spawn.h"
#include "veltra/time.h"
#include "veltra/vdom/hooks.h"
#include "veltra/vdom/html.h"

namespace tavik::chat_view::typing_indicator {

namespace {

constexpr const char* kLine =
    "padding: 6px 16px 0; background: {}; flex-shrink: 0; font-size: 12px; font-style: italic; color: {}; "
    "white-space: nowrap; overflow: hidden; text-overflow: ellipsis;";
// The expiry a prune is set for; none: 0.
using PruneDue = std::shared_ptr<std::int64_t>;

// Drops the typists whose entries expired once the earliest of them (`next`)
// is due, and nothing wakes while nobody types. A prune that leaves typists
// (an entry renewed since, which changes nobody) waits for the next expiry;
// a sooner one set meanwhile takes over.
void schedule_prune(const PruneDue& due, std::int64_t next) {
  // The largest value stands for no expiry at all, so an empty typing state sets no timer.
  constexpr std::int64_t kNone = std::numeric_limits<std::int64_t>::max();
  // A prune due sooner or at the same time covers this one: with 6000 pending, 9000 returns here,
  // while 4000 goes on and takes over.
  if (next == kNone || (*due != 0 && *due <= next)) return;
  *due = next;
  veltra::spawn([due, next]() mutable -> veltra::Task<void> {
    while (*due == next) {
      // Checks the clock again after each sleep, so that waking early only leads to sleeping for
      // the rest.
      for (std::int64_t now = models::now_unix_ms(); now < next; now = models::now_unix_ms())
        co_await veltra::sleep(veltra::Millis(next - now));
      // Another task may have set a sooner expiry during the sleep; the pruning is then left to
      // it.
      if (*due != next) co_return;
      call_runtime::prune_typing_peers(models::now_unix_ms());
      // Peeks, as a task has no need to follow the signal; the value read is the next one to wait
      // for.
      next = call_runtime::TYPING_PEERS.peek().no_expiry_before_ms;
      *due = next == kNone ? 0 : next;
    }
  });
}

}  // namespace

// An unknown peer counts as a match, so before the chat's peer account is known each typist gets
// the chat's name.
std::string typist_name(const TypingIndicatorProps& p, std::string_view chat_id,
                        std::string_view account_id) {
  std::string name;
  if (p.is_group) {
    name = member_names::display_name_in_chat(p.group_id, account_id).name;
  } else if (const auto peer = inbound_dm_records::dm_peer_account_id(chat_id);
             !peer || *peer == account_id) {
    name = p.peer_name;
  } else {
    // There is no group here whose nickname could apply, hence the empty group id.
    name = member_names::display_name_in_chat("", account_id).name;
  }
  return name.empty() ? std::string("Someone") : name;
}

veltra::Element TypingIndicator(const TypingIndicatorProps& p) {
  const auto& due = veltra::use_hook([] { return std::make_shared<std::int64_t>(0); });
  // Reading the signal inside the effect makes it run again on each change of the typing state, so
  // a sooner expiry is picked up.
  veltra::use_effect([due] { schedule_prune(due, call_runtime::TYPING_PEERS.read().no_expiry_before_ms); });
  const std::string& chat_id = p.chat_id.read();
  const std::int64_t now = models::now_unix_ms();
  std::vector<std::string> typists;
  const auto& by_channel = call_runtime::TYPING_PEERS.read().by_channel;
  if (auto it = by_channel.find(chat_id); it != by_channel.end()) {
    for (const auto& [account, expires_ms] : it->second) {
      // An entry may be past its expiry and not pruned yet, so the render filters by time itself.
      if (expires_ms > now) typists.push_back(account);
    }
  }
  // Ordering by account id keeps the two names from swapping places between renders.
  std::sort(typists.begin(), typists.end());
  std::string sentence;
  switch (typists.size()) {
    case 0:
      return veltra::empty();
    case 1:
      sentence = fmt::format("{} is typing\u2026", typist_name(p, chat_id, typists[0]));
      break;
    case 2:
      sentence = fmt::format("{} and {} are typing\u2026", typist_name(p, chat_id, typists[0]),
                             typist_name(p, chat_id, typists[1]));
      break;
    default:
      sentence = "Several people are typing\u2026";
  }
  using namespace veltra::html;
  return div(
      {attr("data-app-test", "typing-indicator"), style(fmt::format(kLine, "var(--tc-input-bg)", "#949BA4"))},
      std::move(sentence));
}

}  // namespace tavik::chat_view::typing_indicator
