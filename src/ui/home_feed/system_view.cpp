/*
 * Turns friend events into chat messages that the chat view can show. build_system_view walks the
 * events, asks event_text for each one's wording and skips those without any. event_text looks the
 * kind up in kWordings and fills in the name of the other account. self_notes_system_view supplies
 * the live inputs, while build_system_view itself works only on its arguments.
 */
#include "src/ui/home_feed/system_view.h"

#include <array>
#include <limits>
#include <optional>
#include <string>

#include <fmt/format.h>

#include "src/ui/state/device_time/time_texts.h"
#include "src/ui/state/identity/identity.h"
#include "src/ui/state/member_names/account_display_name.h"
#include "src/ui/state/ui_flags/ui_flags.h"

namespace tavik::home_feed {

namespace {

struct FriendWording {
  std::string_view kind;
  std::string_view by_user;
  std::string_view by_other;
};

constexpr std::array<FriendWording, 7> kWordings{{
    {"request_sent", "You sent a friend request to {}.", "{} sent you a friend request."},
    {"request_cancelled", "You cancelled your friend request to {}.", "{} cancelled their friend request."},
    {"request_accepted", "You accepted {}'s friend request.", "{} accepted your friend request."},
    {"request_declined", "You declined {}'s friend request.", "{} declined your friend request."},
    {"friend_removed", "You removed {} as a friend.", "{} removed you as a friend."},
    {"blocked", "You blocked {}.", "{} blocked you."},
    {"unblocked", "You unblocked {}.", "{} unblocked you."},
}};

std::optional<std::string> event_text(const ui_flags::FriendEvent& event, std::string_view own_account_id) {
  // Returned even when the body is empty, so such a note still becomes a message, unlike an event
  // of an unknown kind.
  if (event.kind == "system_note" || event.kind == "system") return event.body;
  for (const FriendWording& w : kWordings) {
    if (w.kind != event.kind) continue;
    // Without the empty check, an event with an empty actor_id would match an unknown own account
    // and read "You ...".
    const bool by_user = !own_account_id.empty() && event.actor_id == own_account_id;
    const std::string other = member_names::account_display_name(by_user ? event.peer_id : event.actor_id);
    // The pattern is picked at run time, so a malformed placeholder in kWordings throws here
    // instead of failing the build.
    return fmt::format(fmt::runtime(by_user ? w.by_user : w.by_other), other);
  }
  if (event.body.empty()) return std::nullopt;
  return event.body;
}

}  // namespace

std::vector<wire::ChatMessage> build_system_view(const std::vector<ui_flags::FriendEvent>& events,
                                                 std::string_view own_account_id, bool loading) {
  std::vector<wire::ChatMessage> messages;
  if (events.empty()) {
    if (!loading) return messages;
    wire::ChatMessage m;
    m.set_id(1);
    m.set_text(std::string(kSystemViewLoading));
    m.set_is_delivered(true);
    m.set_sender_id("system_message");
    messages.push_back(std::move(m));
    return messages;
  }
  for (const ui_flags::FriendEvent& event : events) {
    auto text = event_text(event, own_account_id);
    if (!text) continue;
    wire::ChatMessage m;
    // Ids count the messages kept, not the events: if the second of three events has no text, the
    // third gets id 2. Past the 32-bit range the id stays at the maximum instead of wrapping to 0.
    m.set_id(messages.size() + 1 > std::numeric_limits<std::uint32_t>::max()
                 ? std::numeric_limits<std::uint32_t>::max()
                 : static_cast<std::uint32_t>(messages.size() + 1));
    m.set_text(std::move(*text));
    // Division drops the fraction, so 1999 ms becomes 1 s.
    const std::int64_t seconds = event.event_ts_ms / 1000;
    m.set_sent_at_ts(seconds > 0 ? seconds : 0);
    m.set_time(device_time::format_time_ago(seconds));
    m.set_is_delivered(true);
    m.set_sender_id("system_message");
    messages.push_back(std::move(m));
  }
  return messages;
}

std::vector<wire::ChatMessage> self_notes_system_view() {
  const std::string own = identity::session_or_me_account_id().value_or("");
  return build_system_view(ui_flags::FRIEND_EVENTS.read(), own, ui_flags::FRIEND_EVENTS_LOADING.read());
}

}  // namespace tavik::home_feed
