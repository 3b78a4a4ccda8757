#pragma once
// The chat view's state: every signal handle of one open chat in one
// copyable bundle, so a handler or task captures one value. The handles are
// created in one fixed order on the first render (never conditionally) and
// keep their first values when the props change; the shell keys the view by
// chat id, so another chat gets fresh state. The message list and the
// signals that describe it are the conversation's handle
// (conversation/conversation.h), which the bundle holds. Main thread only.

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "src/ui/brainrot_catalog/catalog.h"
#include "src/ui/chat_view/chat_messages/chat_messages.h"
#include "src/ui/chat_view/composer/composer.h"
#include "src/ui/chat_view/conversation/conversation.h"
#include "src/ui/chat_view/group_info/group_info.h"
#include "src/ui/chat_view/home_menu/home_menu.h"
#include "src/ui/chat_view/info_panel/info_panel.h"
#include "src/ui/chat_view/member_role_picker/member_role_picker_modal.h"
#include "src/ui/chat_view/message_menu/message_menu.h"
#include "src/ui/chat_view/message_row/message_row.h"
#include "src/ui/chat_view/mod/chat_view.h"
#include "src/ui/klipy/klipy_records.h"
#include "src/ui/media_upload/staged_attachments.h"
#include "veltra/vdom/signal.h"
#include "wire/proto/chat_messages.pb.h"

namespace tavik::chat_view {

using group_info::MemberTarget;

struct ChatViewState {
  veltra::Signal<bool> group_info_open;
  // The rows of the list in the page, as last written; and as drawn, which
  // the reader's place works out from it (reader_place.h).
  veltra::Signal<RowWindow> render_window;
  veltra::Memo<RowWindow> shown_window;
  // Group info: the profile editor, the group's dialogs, the member dialogs
  // and the invite sheet.
  group_info::GroupInfoState group_info;
  veltra::Signal<bool> emoji_history_empty;
  // Now, in ms; kept current while the menu is open on a recent message.
  veltra::Signal<std::int64_t> clock_ms;
  // The coarse clock of the rows' ages, run for as long as the view lives.
  message_row::AgeClocks age_clocks;
  // The conversation's handle: the list and the signals that describe it
  // (its key, local ids, last-seen mark and record, send start times,
  // paging cursor and flags). The conversation writes them; the view reads.
  conversation::Conversation conversation;
  veltra::Signal<std::optional<ChatMessageList>> preloaded_shared;
  veltra::Signal<std::string> peer_display_name;

  // The composer.
  ComposerState composer;
  veltra::Signal<ChatMessageList> saved_messages;
  // The member whose roles the role picker edits; none: the picker is shut.
  veltra::Signal<std::optional<member_role_picker::PickerTarget>> role_picker_target;
  // The role picker's note under its role list ("Limit: 100 roles per group.").
  veltra::Signal<std::optional<std::string>> role_note;
  // The target of the last page-ending-at-a-message request: (chat key,
  // message id). Cleared when that page fails, so the target may be asked
  // for again.
  veltra::Signal<std::optional<std::pair<std::string, std::int64_t>>> last_target_request;
  // The message the list is brought to (a server or local id): the one the
  // chat was opened on, or a search hit picked since; and whether the list
  // was scrolled to it.
  veltra::Signal<std::optional<std::uint64_t>> focus_target;
  veltra::Signal<bool> focus_reached;
  // What another screen left for this chat (a notice text), once taken.
  veltra::Signal<std::optional<std::string>> handover_notice;
  // What the message rows write (their gestures and links): the selected
  // message (message_row::kNoSelectedMessage: none), a press that may turn
  // into a long press, the jump a row asks for, the composer's focus, a
  // chat to open, and the sender card.
  veltra::Signal<std::uint32_t> selected_message;
  veltra::Signal<std::optional<message_row::PendingPress>> pending_press;
  veltra::Signal<std::optional<message_row::JumpTarget>> jump_target;
  veltra::Signal<bool> composer_focus;
  veltra::Signal<std::optional<std::string>> open_chat;
  veltra::Signal<message_row::SenderCard> sender_card;
  // The emoji and GIF sheet: its tab (0 emoji, 1 GIF), the emoji category
  // (0 "Most used") and search, the GIF search as typed and its results
  // (loaded: an answer was applied), and the message an emoji reacts to.
  veltra::Signal<std::uint8_t> picker_tab;
  veltra::Signal<std::uint32_t> emoji_category;
  veltra::Signal<std::string> emoji_query;
  veltra::Signal<std::string> gif_query;
  veltra::Signal<std::vector<klipy::PickerGif>> gifs;
  veltra::Signal<bool> gifs_loaded;
  veltra::Signal<std::optional<std::uint32_t>> reaction_target;
  // The collectible card staged to go with the composer text.
  veltra::Signal<std::optional<brainrot_catalog::BrainrotCatalogEntry>> staged_card;
  // The header: the gear's "Chat options" menu, the Home chat's "+" menu and
  // the privacy sheet.
  veltra::Signal<bool> chat_options_open;
  veltra::Signal<bool> new_chat_menu_open;
  veltra::Signal<bool> privacy_sheet_open;
  // The message menu (its target and sheets); the "Copied!" pill.
  MessageMenuState message_menu;
  veltra::Signal<bool> copied;
  // The Home menu's dialogs.
  home_menu::HomeMenuState home_menu;
  // The info panel.
  info_panel::InfoPanelState info_panel;
  // The cards sheet: the page of its grid, and whether it lists the richest
  // cards first.
  veltra::Signal<std::uint32_t> cards_page;
  veltra::Signal<bool> sort_gold_desc;
  // The new-messages banner, once closed (only records sorting after the
  // conversation's last-seen record count as new).
  veltra::Signal<bool> new_messages_banner_dismissed;

  bool operator==(const ChatViewState&) const = default;
};

// The handles every message row gets: the menu is open while the message
// menu's target holds a message (closing it leaves the selection as it is).
message_row::RowHandles row_handles(const ChatViewState& state);

// What group info needs of the open chat and of the view: the chat, its
// group key, the back, the "Copied!" pill, and the member mute and kick the
// dialogs start.
group_info::GroupInfoChat group_info_chat(const ChatViewProps& props, const ChatViewState& state);

// Creates the state in its fixed order (call at the top of the body).
ChatViewState use_chat_view_state(const ChatViewProps& props);

// The chat's key: the room of an "app-id-dm:" chat whose room is known, else
// the chat id.
std::string resolve_chat_key(std::string_view chat_id);

// The messages the chat opens with, ordered: "home" takes its preloaded
// list; "self" the held preloaded list, else the own notes (empty signed
// out); any other chat its cached list under `chat_key`, else the preloaded.
chat_local::SharedMessages initial_message_list(std::string_view chat_id, std::string_view chat_key,
                                                const std::optional<ChatMessageList>& preloaded);

// The store key prefix of a chat's last-seen mark (the highest local id the
// user saw in it), followed by the chat's key.
inline constexpr std::string_view kLastSeenPrefix = "app.chat.last_seen.";

// The stored last-seen mark of the chat (read under its key, "self" as the
// own notes chat); none for "home", when missing, negative or above 32 bits.
std::optional<std::uint32_t> read_last_seen_mark(std::string_view chat_key);

}  // namespace tavik::chat_view
