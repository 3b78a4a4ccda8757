#pragma once
// The chat header's handlers: the picture and title taps, the entries of
// the gear's "Chat options" menu and of the Home chat's "+" menu. Each entry
// closes its menu first, then acts. Each captures the render's facts and
// state; the server is reached only through the tasks they start. Main
// thread only.

#include <optional>
#include <string>
#include <string_view>

#include "src/ui/chat_view/mod/chat_view.h"
#include "src/ui/chat_view/mod/chat_view_state.h"
#include "veltra/task.h"
#include "veltra/vdom/global_signal.h"

namespace tavik::chat_view {

// What View contact, Block and the picture say in a direct chat whose
// counterpart this device does not know yet.
inline constexpr std::string_view kPeerUnknownToast =
    "This contact isn\u2019t known on this device yet \u2014 try again in a moment.";

struct HeaderContext {
  std::string chat_id;
  std::string title;
  bool is_group = false;
  bool is_home = false;
  bool in_lobby = false;
  std::string group_id;  // the group a group chat belongs to; empty otherwise
  // The DM counterpart's account id; none for groups and unknown peers.
  std::optional<std::string> peer;
  bool calls_disabled = false;
  bool dm_unrouted = false;  // an "app-id-dm:" chat whose room is not known yet
  ChatViewState state;
  ChatViewCallbacks callbacks;
};

// The facts of the open chat at this render.
HeaderContext header_context(const ChatViewProps& p, const ChatViewState& s, std::uint8_t post_kind,
                             bool in_lobby);

// The picture: nothing in a Welcome Lobby channel; a group opens its info
// panel, the Home chat the privacy sheet, a DM its counterpart's card (or
// kPeerUnknownToast when the counterpart is not known yet).
void on_picture_tap(const HeaderContext& c);
// The title: nothing in a Welcome Lobby channel; the shell's title callback
// when set, else the info panel.
void on_title_tap(const HeaderContext& c);

void on_call_tap(const HeaderContext& c);
void on_video_call_tap(const HeaderContext& c);
void on_search_tap(const HeaderContext& c);
void on_change_name_tap(const HeaderContext& c);
void on_view_contact_tap(const HeaderContext& c);
void on_block_toggle_tap(const HeaderContext& c);
void on_auto_archive_tap(const HeaderContext& c);
void on_export_chat_tap(const HeaderContext& c);
void on_cancel_export_tap(const HeaderContext& c);
void on_report_tap(const HeaderContext& c);
// The chat options entry: a disabled entry tells why; without a peer (a
// group) nothing happens. Else the peer is reported with the chat's recent
// message, or the refusal says there is none.
void on_report_user_tap(const HeaderContext& c, bool report_disabled);
void on_critical_toggle_tap(const HeaderContext& c);
void on_push_mute_toggle_tap(const HeaderContext& c);

// A "+" entry: closes the menu, then raises the dialog's flag, unless Law
// Enforcement mode refuses with its toast.
void on_new_chat_entry(const ChatViewState& s, const veltra::GlobalSignal<bool>& dialog_open);

// The "unblock" friendship action for the peer; on success the peer leaves
// BLOCKED_USERS and the toast says "User unblocked", else "Couldn't unblock
// user — try again".
veltra::Task<void> unblock_peer(std::string chat_id, std::string peer);

}  // namespace tavik::chat_view
