/*
 * Puts a conversation on the screen signal at once and leaves the network work to session tasks. A
 * provisional direct message is shown under its provisional id while resolve_task asks for the
 * room, then the same screen is moved to the confirmed id or back home. A confirmed one is shown
 * as it is, with a background warm-up when the peer's number is known. Since the user can navigate
 * during the wait, a task changes the screen only after checking that it still shows the chat it
 * was started for.
 */
#include "src/ui/state/chat_open/chat_open.h"

#include "src/models/account_number.h"
#include "src/models/chat_ids.h"
#include "src/models/white_space.h"
#include "src/ui/chat_messages_api/dm_routes/dm_routes.h"
#include "src/ui/chat_messages_api/dm_routes/resolve_dm_room.h"
#include "src/ui/state/chat_open/dm_peer_numbers.h"
#include "src/ui/state/dm_genesis/dm_start_methods.h"
#include "src/ui/state/dm_genesis/group_locks.h"
#include "src/ui/state/dm_inbound/accept_inbound_dm.h"
#include "src/ui/state/identity/identity.h"
#include "src/ui/state/identity/session_tasks.h"
#include "src/ui/state/le_mode/le_mode.h"
#include "src/ui/state/ui_flags/dm_resolve_texts.h"
#include "src/ui/state/ui_flags/group_lock/group_lock_show.h"
#include "src/ui/state/ui_flags/ui_flags.h"
#include "veltra/spawn.h"
#include "veltra/vdom/global_state.h"

namespace tavik::chat_open {

namespace {

// One-shot request from set_dm_start_method_flag, cleared by the next open_dm_chat whichever path
// that call takes.
veltra::GlobalState<bool> START_METHOD_FLAG;

app::AppScreen chat_screen(std::string chat_id, std::string title, const ChatCarry& carry,
                           std::uint8_t return_tab) {
  return app::AppScreen{app::screens::Chat{carry.focus_message_id, std::move(chat_id), std::move(title),
                                           carry.group, return_tab, carry.reply_to_focus, nullptr}};
}

// Whether the screen still shows the chat; a screen whose owner is gone
// shows nothing.
bool shows_chat(const ScreenSignal& screen, std::string_view chat_id) {
  // The liveness check must come first: a task can resume after the signal's owner is gone, and
  // peek needs the owner.
  if (!screen.alive()) return false;
  const auto* chat = std::get_if<app::screens::Chat>(&screen.peek().kind);
  return chat && chat->chat_id == chat_id;
}

// Everything resolve_task needs, held by value because the task runs on after open_dm_chat has
// returned and its arguments are gone.
struct ResolveJob {
  ScreenSignal screen;
  std::string chat_id;
  std::string title;
  ChatCarry carry;
  std::uint8_t return_tab;
  api::DmPeerHint hint;
  std::optional<std::int64_t> peer_number;
  std::string handle;
  std::string method;
  bool record_start_method;
};

veltra::Task<void> resolve_task(ResolveJob job) {
  const std::optional<std::string> resolved = co_await api::resolve_dm_room_task(job.hint);
  if (!resolved) {
    // The notice is set wherever the user is now; only the trip home depends on the chat still
    // being shown.
    ui_flags::DM_RESOLVE_NOTICE.set(std::string(ui_flags::kDmResolvePeerUnreachable));
    if (shows_chat(job.screen, job.chat_id)) {
      // The "no return tab" marker is not a tab, so it is mapped to Chats before the cast.
      const auto tab = job.return_tab == app::kNoReturnTab ? app::HomeTab::Chats
                                                           : static_cast<app::HomeTab>(job.return_tab);
      job.screen.set(app::AppScreen{app::screens::Home{tab}});
    }
    co_return;
  }
  // The records are keyed by the resolved id and written before the screen moves, so whatever
  // opens under the new id finds them.
  if (job.peer_number) remember_dm_peer_account_number(*resolved, *job.peer_number);
  if (job.record_start_method) dm_genesis::remember_dm_start_method(*resolved, job.method);
  // An empty body records no message: the chat only becomes known as reached.
  dm_inbound::accept_inbound_dm(*resolved, job.handle, job.method, "", 0);
  // The screen is checked against the provisional id, which is what open_dm_chat displayed. When
  // the room has the same id, the screen is already right and is not set again.
  if (*resolved != job.chat_id && shows_chat(job.screen, job.chat_id)) {
    job.screen.set(chat_screen(*resolved, job.title, job.carry, job.return_tab));
  }
}

// Resolves the peer's room before the user sends, so that its route is stored.
veltra::Task<void> warm_up_task(std::int64_t number) {
  const std::optional<std::string> key = account_key_for(number);
  if (!key) co_return;
  co_await api::resolve_dm_room_task(api::new_dm_peer_hint(*key));
}

}  // namespace

void open_chat(ScreenSignal screen, std::string chat_id, std::string title, bool flag_a, bool flag_b) {
  if (dm_genesis::is_group_locked(chat_id)) {
    ui_flags::show_group_lock_notice(chat_id);
    return;
  }
  screen.set(
      app::AppScreen{app::screens::ChannelSelect{std::move(chat_id), std::move(title), flag_a, flag_b}});
}

void open_chat_by_id(ScreenSignal screen, std::string chat_id, std::string title, std::uint8_t return_tab,
                     std::optional<std::uint64_t> focus_message_id, bool reply_to_focus) {
  if (le_mode::is_le_mode_active()) return;
  // Replying needs a message to reply to, so reply_to_focus is dropped when no focus id is given.
  open_dm_chat(screen, std::move(chat_id), std::move(title),
               ChatCarry{.focus_message_id = focus_message_id,
                         .group = std::nullopt,
                         .reply_to_focus = reply_to_focus && focus_message_id.has_value()},
               return_tab);
}

void set_dm_start_method_flag() { *START_METHOD_FLAG = true; }

void open_dm_chat(ScreenSignal screen, std::string chat_id, std::string title, ChatCarry carry,
                  std::uint8_t return_tab) {
  // Taken before any branch, so a flag set for this opening cannot leak into a later one, even
  // when this chat needs no resolving.
  const bool record_start_method = std::exchange(*START_METHOD_FLAG, false);

  if (api::is_resolvable_provisional_dm_id(chat_id)) {
    api::DmPeerHint hint = api::lookup_dm_route(chat_id).value_or(api::DmPeerHint{});
    // The title stands in only when the stored route has no display text, or when there is no
    // route at all.
    if (hint.display_text.empty()) hint.display_text = title;
    const std::optional<std::string> own = identity::signed_in_account_id();
    // Without the test for own, an absent own id would equal an absent peer id and open the own
    // notes.
    if (own && hint.peer_account_id == *own) {
      screen.set(chat_screen("self", "Self (Only You)", carry, return_tab));
      return;
    }
    // Shown before the task is spawned, because the task recognises its chat by this id. The carry
    // is copied here and moved into the job afterwards.
    screen.set(chat_screen(chat_id, title, carry, return_tab));

    std::optional<std::int64_t> peer_number;
    if (hint.peer_account_id) {
      if (auto number = models::account_number_from_key(*hint.peer_account_id); number && *number > 0) {
        peer_number = number;
      }
    }
    // A handle of only white space counts as missing, and the title is used instead.
    std::string handle =
        hint.peer_handle && !models::trim_white_space(*hint.peer_handle).empty() ? *hint.peer_handle : title;
    std::string method(models::trim_white_space(hint.method_text));
    if (method.empty()) method = "username";
    identity::spawn_for_session(
        resolve_task(ResolveJob{screen, chat_id, title, std::move(carry), return_tab, std::move(hint),
                                peer_number, std::move(handle), std::move(method), record_start_method}));
    return;
  }

  if (models::is_dm_chat_id(chat_id)) {
    // With no known number there is nothing to warm up, and the chat still opens below.
    if (auto number = peer_account_number(chat_id, title)) {
      remember_dm_peer_account_number(chat_id, *number);
      identity::spawn_for_session(warm_up_task(*number));
    }
  }
  screen.set(chat_screen(std::move(chat_id), std::move(title), carry, return_tab));
}

}  // namespace tavik::chat_open
