/*
 * Builds the HeaderContext for a chat and carries out what a tap in the header or its menus asks
 * for. A handler for a menu entry clears the menu's flag before it does anything else, so the menu
 * is closed even when the action is then refused. After that it checks the peer or the group, and
 * ends in a toast, a panel, a change to a stored set or a spawned task. Starting a call and
 * blocking a user pass through the pin gate first, while unblocking does not.
 */
#include "src/ui/chat_view/mod/header_handlers.h"

#include <set>
#include <utility>

#include "src/models/clock.h"
#include "src/models/white_space.h"
#include "src/ui/calls/call_notice.h"
#include "src/ui/calls/start_call.h"
#include "src/ui/chat_export/export_task/export_task.h"
#include "src/ui/chat_list/chat_list_rows/message_previews.h"
#include "src/ui/chat_list/chat_list_stores/archived_chats.h"
#include "src/ui/chat_list/chat_list_stores/chat_view_followups.h"
#include "src/ui/chat_messages_api/account/profile_cache.h"
#include "src/ui/chat_messages_api/dm_routes/dm_genesis.h"
#include "src/ui/chat_view/group_info/group_info.h"
#include "src/ui/chat_view/info_panel/info_panel.h"
#include "src/ui/chat_view/message_menu/message_menu.h"
#include "src/ui/chat_view/mod/chat_view_helpers.h"
#include "src/ui/chat_view/mod/header_look.h"
#include "src/ui/contact_card/friend_state/blocked_users.h"
#include "src/ui/contact_card/friend_state/critical_allowed_peers.h"
#include "src/ui/contact_card/friend_state/friend_actions.h"
#include "src/ui/pin_gate/pin_gate.h"
#include "src/ui/state/app_switches/app_switches.h"
#include "src/ui/state/chat_open/dm_peer_numbers.h"
#include "src/ui/state/dm_genesis/channel_locks.h"
#include "src/ui/state/identity/session_tasks.h"
#include "src/ui/state/toast/le_refusal.h"
#include "src/ui/state/toast/toast.h"
#include "src/ui/state/ui_flags/dm_resolve_texts.h"
#include "src/ui/state/ui_flags/ui_flags.h"
#include "veltra/spawn.h"

namespace tavik::chat_view {

namespace {

// Chat ids with this prefix belong to direct chats that have no room yet; header_context tests for
// it twice.
constexpr std::string_view kUnresolvedDmPrefix = "app-id-dm:";

void close_options(const HeaderContext& c) { c.state.chat_options_open.set(false); }

// Whether the chat is a direct chat whose counterpart this device does not
// know yet (no stored peer number): its contact actions say so.
bool peer_unknown(const HeaderContext& c) {
  // A stored peer that does not parse as an account id counts as unknown too. Groups, Home and the
  // notes chat give false, because they have no counterpart to find.
  return !c.is_group && !c.is_home && c.chat_id != "self" && (!c.peer || !api::parse_account_id(*c.peer));
}

// The counterpart's card, for a peer that is an account id; else the reason
// it cannot open.
void open_peer_card(const HeaderContext& c) {
  if (peer_unknown(c)) {
    toast::show_toast(std::string(kPeerUnknownToast));
    return;
  }
  // Still needed after the check above: groups, Home and the notes chat are not "unknown" yet may
  // have no peer. They end here silently, and the dereference below is sure to have a value.
  if (!c.peer || !api::parse_account_id(*c.peer)) return;
  c.callbacks.on_open_contact(*c.peer, std::string(), true);
}

// Shared by the voice and video entries. When calls are disabled it shows one of two notices: the
// retry text for a direct chat not routed yet, otherwise the one about missing call permission.
void start_call_tap(const HeaderContext& c, bool video) {
  close_options(c);
  if (c.calls_disabled) {
    if (c.dm_unrouted) {
      ui_flags::DM_RESOLVE_NOTICE.set(std::string(ui_flags::kDmResolveRetry));
    } else {
      calls::CALL_NOTICE.set(std::string(calls::kNoCallPermissionNotice));
    }
    return;
  }
  // The chat key, title and kind are captured by value at the tap, so switching to another chat
  // while the gate is open does not change who gets called.
  pin_gate::run_gated(pin_gate::OCD_GATE_SIGNALS.start_call,
                      video ? "Start video call?" : "Start voice call?", "Call",
                      [chat = c.state.conversation.chat_key.peek(), title = c.title, video,
                       group = c.is_group] { calls::start_call(chat, title, group, video); });
}

}  // namespace

// Takes a snapshot for one render. The peer and the flags are worked out here once, so the header
// and its handlers agree on them.
HeaderContext header_context(const ChatViewProps& p, const ChatViewState& s, std::uint8_t post_kind,
                             bool in_lobby) {
  HeaderContext c;
  c.chat_id = p.chat_id;
  c.title = p.title;
  c.is_group = p.is_group;
  c.is_home = p.chat_id == "home";
  c.in_lobby = in_lobby;
  // Filled for groups only, falling back to the chat id, so a group's handlers can rely on it
  // where chat_id may name a single channel.
  if (p.is_group) c.group_id = p.group_id.empty() ? p.chat_id : p.group_id;
  if (!p.is_group && !c.is_home) {
    // A missing number or one that is not positive leaves peer empty. A stored 42 becomes
    // "tavikaccountid42".
    if (auto number = chat_open::lookup_dm_peer_account_number(p.chat_id); number && *number > 0) {
      c.peer = "tavikaccountid" + std::to_string(*number);
    }
  }
  // A DM still waiting for acceptance (its in-memory origin entry), or one
  // not routed to a room yet that carries its origin record. A routed room
  // keeps its stored record for good, which does not hold calls back.
  const bool has_origin_record =
      !p.is_group && !c.is_home &&
      (dm_genesis::has_dm_genesis_entry(p.chat_id) ||
       (p.chat_id.starts_with(kUnresolvedDmPrefix) && api::dm_genesis_for(p.chat_id).has_value()));
  c.calls_disabled = calls_disabled(p.is_group, has_origin_record, post_kind);
  // Both tests are needed: the id keeps its prefix after routing, but by then the conversation's
  // chat key differs from it and the chat no longer counts as unrouted.
  c.dm_unrouted = p.chat_id.starts_with(kUnresolvedDmPrefix) && s.conversation.chat_key.peek() == p.chat_id;
  c.state = s;
  c.callbacks = p.callbacks;
  return c;
}

void on_picture_tap(const HeaderContext& c) {
  if (c.in_lobby) return;
  if (c.is_group) {
    info_panel::open_info_panel_from_picture(c.state.info_panel, c.state.group_info_open);
  } else if (c.is_home) {
    c.state.privacy_sheet_open.set(true);
  } else {
    open_peer_card(c);
  }
}

// A title callback supplied by the owner of the view replaces the info panel; the two never both
// run.
void on_title_tap(const HeaderContext& c) {
  if (c.in_lobby) return;
  if (c.callbacks.on_title_tap) {
    c.callbacks.on_title_tap();
    return;
  }
  info_panel::open_info_panel_from_title(c.state.info_panel, c.state.group_info_open);
}

void on_call_tap(const HeaderContext& c) { start_call_tap(c, false); }
void on_video_call_tap(const HeaderContext& c) { start_call_tap(c, true); }

void on_search_tap(const HeaderContext& c) {
  close_options(c);
  info_panel::open_info_panel_for_search(c.state.info_panel, c.state.group_info_open);
}

void on_change_name_tap(const HeaderContext& c) {
  close_options(c);
  // The nickname dialog needs a group id, which is empty for other chats.
  if (!c.is_group) return;
  group_info::open_nickname_dialog(c.state.group_info, c.group_id);
}

void on_view_contact_tap(const HeaderContext& c) {
  close_options(c);
  open_peer_card(c);
}

// Toggles on the current blocked state. Unblocking is spawned at once, while blocking waits behind
// the gate, with the peer copied into the closure because c may be gone when it runs.
void on_block_toggle_tap(const HeaderContext& c) {
  close_options(c);
  if (peer_unknown(c)) {
    toast::show_toast(std::string(kPeerUnknownToast));
    return;
  }
  if (!c.peer) return;
  if (friend_state::is_blocked_user(*c.peer)) {
    identity::spawn_for_session(unblock_peer(c.chat_id, *c.peer));
    return;
  }
  pin_gate::run_gated(pin_gate::OCD_GATE_SIGNALS.block_user, "Block this user?", "Block", [peer = *c.peer] {
    identity::spawn_for_session(friend_state::block_user_with_toast(peer));
  });
}

void on_auto_archive_tap(const HeaderContext& c) {
  close_options(c);
  // The chat list files a group under the group, not under one channel.
  const std::string& listed = c.is_group ? c.group_id : c.chat_id;
  // The set is loaded again just before the change, so the save does not write back an old copy.
  // Inserting an id that is already there changes nothing.
  std::set<std::string> archived = chat_list::reload_archived_chats();
  archived.insert(listed);
  chat_list::save_archived_chats(archived);
  app_switches::schedule_user_state_push();
  chat_list::spawn_archive_followup(listed, true);
  toast::show_toast("Moved to Auto Archive");
}

void on_export_chat_tap(const HeaderContext& c) {
  close_options(c);
  chat_export::request_chat_export(c.chat_id, c.title);
}

void on_cancel_export_tap(const HeaderContext& c) {
  close_options(c);
  chat_export::cancel_chat_export(c.chat_id);
}

// No chat here is a collectibles chat, so the entry is never disabled.
void on_report_tap(const HeaderContext& c) { on_report_user_tap(c, false); }

// Reports the peer's message rather than the bare account. Without a peer it ends silently;
// without a recent message to point to, it refuses with a text.
void on_report_user_tap(const HeaderContext& c, bool report_disabled) {
  c.state.chat_options_open.set(false);
  if (report_disabled) {
    toast::show_toast(kGiftNotReportableText);
    return;
  }
  if (!c.peer || models::trim_white_space(*c.peer).empty()) return;
  const auto recent = chat_list::recent_messages_for_report(c.chat_id);
  if (!recent) {
    refuse_report(kReportNoPeerMessageText);
    return;
  }
  api::ReportTarget target;
  target.kind = "message";
  target.reported_account_id = *c.peer;
  target.chat_id = c.chat_id;
  // The pair holds the message id first and the body second.
  target.message_id = recent->first;
  target.message_body = recent->second;
  start_report(std::move(target));
}

void on_critical_toggle_tap(const HeaderContext& c) {
  close_options(c);
  if (!c.peer || c.peer->empty()) return;
  friend_state::CRITICAL_ALLOWED_PEERS.with_mut([&](std::set<std::string>& peers) {
    // erase returns how many elements it removed, so 0 means the peer was absent and is added.
    // Toggling "a" on {a} gives {}, and toggling again gives {a}.
    if (!peers.erase(*c.peer)) peers.insert(*c.peer);
  });
  app_switches::schedule_user_state_push();
}

// Works on chat_id, not group_id as archiving does, so a group's channels with ids of their own
// are muted one by one.
void on_push_mute_toggle_tap(const HeaderContext& c) {
  close_options(c);
  std::set<std::string> muted = load_muted_chats();
  if (muted.erase(c.chat_id)) {
    toast::show_toast("Push notifications on");
  } else {
    muted.insert(c.chat_id);
    toast::show_toast("Push notifications muted");
  }
  save_muted_chats(muted);
}

// The menu closes before the mode check, so a refusal does not leave it open.
void on_new_chat_entry(const ChatViewState& s, const veltra::GlobalSignal<bool>& dialog_open) {
  s.new_chat_menu_open.set(false);
  if (toast::refuse_in_le_mode()) return;
  dialog_open.set(true);
}

// The parameters are taken by value because the coroutine can outlive its caller's context. peer
// is passed on as a copy, not moved, since it is used again after the await.
veltra::Task<void> unblock_peer(std::string chat_id, std::string peer) {
  if (!co_await friend_state::send_block_action(std::move(chat_id), peer, "unblock")) {
    toast::show_toast("Couldn't unblock user \u2014 try again");
    co_return;
  }
  // The local entry goes only after the action has succeeded; on failure the user stays blocked
  // here and the tap can be repeated.
  friend_state::remove_blocked_user(peer);
  toast::show_toast("User unblocked");
}

}  // namespace tavik::chat_view
