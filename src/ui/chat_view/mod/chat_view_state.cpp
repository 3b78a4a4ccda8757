/*
 * Creates the state bundle of an open chat and works out the values it starts with.
 * use_chat_view_state runs the hooks in order and hands the conversation three functions: one
 * resolves the chat key, the others use a key to pick the first messages and read the last-seen
 * mark. row_handles and group_info_chat then cut smaller bundles from the finished state for the
 * message rows and the group dialogs. The comparisons at the end tell whether two sets of props
 * are equal, with message lists compared through one shared helper.
 */
#include "src/ui/chat_view/mod/chat_view_state.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "client_store/typed_access.h"
#include "src/models/clock.h"
#include "src/models/white_space.h"
#include "src/ui/chat_local/chat_cache.h"
#include "src/ui/chat_local/dm_chat_ids.h"
#include "src/ui/chat_messages_api/dm_routes/dm_peer_name.h"
#include "src/ui/chat_messages_api/dm_routes/dm_routes.h"
#include "src/ui/chat_view/chat_messages/chat_messages.h"
#include "src/ui/chat_view/conversation/conversation.h"
#include "src/ui/chat_view/mod/chat_view_effects.h"
#include "src/ui/chat_view/mod/chat_view_helpers.h"
#include "src/ui/chat_view/mod/globals/chat_view_globals.h"
#include "src/ui/chat_view/mod/reader_place.h"
#include "src/ui/groups_api/group_display.h"
#include "src/ui/groups_api/group_lists.h"
#include "src/ui/local_store/proto/value_records.pb.h"
#include "src/ui/local_store/store_keys.h"
#include "src/ui/state/ui_flags/ui_flags.h"
#include "src/ui/state/user_content/emoji_usage.h"
#include "veltra/spawn.h"
#include "veltra/vdom/hooks.h"

namespace tavik::chat_view {

namespace {

constexpr std::string_view kPeerDmPrefix = "app-id-dm:";

// No preloaded list and a preloaded list without items give the same result here; same_messages
// below does tell them apart.
chat_local::SharedMessages preloaded_or_empty(const std::optional<ChatMessageList>& preloaded) {
  return preloaded ? preloaded->items : chat_local::SharedMessages();
}

}  // namespace

std::string resolve_chat_key(std::string_view chat_id) {
  // Ids without the prefix, "home" and "self" among them, come back unchanged, and
  // read_last_seen_mark relies on that when it compares the key with those two words. A prefixed
  // id whose room is not known yet is its own key.
  if (chat_id.starts_with(kPeerDmPrefix)) {
    if (auto room = api::resolve_channel_id_for_chat(chat_id)) return std::move(*room);
  }
  return std::string(chat_id);
}

chat_local::SharedMessages initial_message_list(std::string_view chat_id, std::string_view chat_key,
                                                const std::optional<ChatMessageList>& preloaded) {
  // Stays empty when no branch fills it, which happens for "self" with no hold and no notes chat.
  // That case does not fall back to the preloaded list.
  chat_local::SharedMessages list;
  if (chat_id == "home") {
    list = preloaded_or_empty(preloaded);
  } else if (chat_id == "self") {
    if (ui_flags::SELF_NOTES_HOLD.peek()) {
      list = preloaded_or_empty(preloaded);
    } else if (const auto notes = chat_local::self_notes_chat_id()) {
      list = chat_local::load_shared_chat_messages(*notes).value_or(chat_local::SharedMessages());
    }
  } else if (auto cached = chat_local::load_shared_chat_messages(chat_key)) {
    // Being present is what counts: a cached list that is there but has no items still wins over
    // the preloaded one.
    list = std::move(*cached);
  } else {
    list = preloaded_or_empty(preloaded);
  }
  // A list in order stays shared with the cache.
  if (!std::is_sorted(list.begin(), list.end(), message_before)) sort_messages(list.mut());
  return list;
}

std::optional<std::uint32_t> read_last_seen_mark(std::string_view chat_key) {
  if (chat_key == "home") return std::nullopt;
  // An owned copy, because the "self" case replaces it with the id of the notes chat. For key
  // "room1" the value is read from "app.chat.last_seen.room1".
  std::string key(chat_key);
  if (chat_key == "self") {
    auto notes = chat_local::self_notes_chat_id();
    if (!notes) return std::nullopt;
    key = std::move(*notes);
  }
  const auto stored = app_client_store::get_value<store::I64Value>(std::string(kLastSeenPrefix) + key);
  // The range is checked before the cast because the cast would wrap: 4294967297 would turn into
  // mark 1. The largest value accepted is 4294967295, and 0 is a valid mark, different from none.
  if (!stored || stored->value() < 0 || stored->value() > std::numeric_limits<std::uint32_t>::max())
    return std::nullopt;
  return static_cast<std::uint32_t>(stored->value());
}

message_row::RowHandles row_handles(const ChatViewState& s) {
  // These are the view's own signals under the rows' names, not new ones. attach_menu_open and
  // brainrot_popup_open are the same two flags that chat_view_layout reads to mount its pickers.
  return {.selected_message = s.selected_message,
          .menu_target = s.message_menu.menu_target,
          .pending_press = s.pending_press,
          .jump_target = s.jump_target,
          .composer_text = s.composer.composer_text,
          .composer_focus = s.composer_focus,
          .sender_card = s.sender_card,
          .shown_card = s.composer.shown_brainrot_card,
          .attach_menu_open = s.composer.attach_menu_open,
          .brainrot_popup_open = s.composer.brainrot_popup_open,
          .open_chat = s.open_chat,
          .peer_name = s.peer_display_name,
          .clock_ms = s.clock_ms,
          .age_clocks = s.age_clocks};
}

group_info::GroupInfoChat group_info_chat(const ChatViewProps& p, const ChatViewState& s) {
  // Cheap to build anew, so the layout makes one for each piece that needs it. The group key falls
  // back to the chat id just as in use_chat_view_state, so the dialogs and the group info state go
  // by the same key.
  return {.chat_id = p.chat_id,
          .group_key = p.group_id.empty() ? p.chat_id : p.group_id,
          .is_group = p.is_group,
          .on_back = p.callbacks.on_back,
          .copied = s.copied,
          .conversation = s.conversation};
}

ChatViewState use_chat_view_state(const ChatViewProps& props) {
  // Part of the fixed hook order like the lines below it: no hook here may be put behind a
  // condition or an early return. Values that depend on the chat are chosen inside the arguments
  // instead, as for render_window.
  use_creation_effects(props);

  const std::string group_key = props.group_id.empty() ? props.chat_id : props.group_id;
  ChatViewState s;
  s.group_info_open = veltra::use_signal(props.open_group_info);
  // Home's first batch holds its first screen; the creation reset widens
  // the window to kFirstWindowRows after that render, so the rest comes in
  // the next batch.
  s.render_window =
      veltra::use_signal(props.chat_id == "home" ? RowWindow{kFirstScreenRows, std::nullopt} : RowWindow{});
  s.group_info = group_info::use_group_info_state(group_key);
  s.emoji_history_empty = veltra::use_signal([] { return user_content::EMOJI_USAGE.peek().empty(); });
  s.clock_ms = veltra::use_signal([] { return models::now_unix_ms(); });
  s.age_clocks = {.minute = veltra::use_signal([] { return models::now_unix_ms(); }),
                  .hour = veltra::use_signal([] { return models::now_unix_ms(); })};

  // The list and the mark are looked up by the key passed in, so neither resolves the chat id
  // again. initial_message_list gets the chat id as well, since it treats "home" and "self" by id
  // before it looks at the key. Two of the functions capture the props by reference and are valid
  // only during this call.
  s.conversation = conversation::use_conversation(
      {.chat_id = props.chat_id,
       .group_id = props.group_id,
       .is_group = props.is_group,
       .chat_key = [&] { return resolve_chat_key(props.chat_id); },
       .messages =
           [&](const std::string& key) {
             return initial_message_list(props.chat_id, key, props.preloaded_messages);
           },
       .last_seen_mark = [](const std::string& key) { return read_last_seen_mark(key); }});
  // Starts with the props' list. At the end of this function it is compared with the current props
  // and written only when the lists differ, so a render with the same messages leaves the signal
  // alone.
  s.preloaded_shared = veltra::use_signal([&] { return props.preloaded_messages; });
  s.peer_display_name =
      veltra::use_signal([&] { return api::dm_peer_display_name(props.chat_id, props.title); });

  s.composer = use_composer_state();
  s.saved_messages = veltra::use_signal([] { return ChatMessageList{}; });
  s.role_picker_target = veltra::use_signal(std::optional<member_role_picker::PickerTarget>());
  s.role_note = veltra::use_signal(std::optional<std::string>());
  s.last_target_request = veltra::use_signal(std::optional<std::pair<std::string, std::int64_t>>());
  // Starts as the message the chat was opened on, or none. focus_reached starts false beside it,
  // so the list has yet to be brought there.
  s.focus_target = veltra::use_signal([&] { return props.focus_message_id; });
  s.focus_reached = veltra::use_signal(false);
  s.handover_notice = veltra::use_signal(std::optional<std::string>());
  // "Nothing selected" is a named value of the plain number type, not an empty optional as in the
  // signals next to it; compare with the constant to test for it.
  s.selected_message = veltra::use_signal(message_row::kNoSelectedMessage);
  s.pending_press = veltra::use_signal(std::optional<message_row::PendingPress>());
  s.jump_target = veltra::use_signal(std::optional<message_row::JumpTarget>());
  s.composer_focus = veltra::use_signal(false);
  s.open_chat = veltra::use_signal(std::optional<std::string>());
  s.sender_card = veltra::use_signal(message_row::SenderCard{});
  s.picker_tab = veltra::use_signal(std::uint8_t{0});
  s.emoji_category = veltra::use_signal(std::uint32_t{0});
  s.emoji_query = veltra::use_signal(std::string());
  s.gif_query = veltra::use_signal(std::string());
  s.gifs = veltra::use_signal(std::vector<klipy::PickerGif>());
  s.gifs_loaded = veltra::use_signal(false);
  s.reaction_target = veltra::use_signal(std::optional<std::uint32_t>());
  s.staged_card = veltra::use_signal(std::optional<brainrot_catalog::BrainrotCatalogEntry>());
  s.chat_options_open = veltra::use_signal(false);
  s.new_chat_menu_open = veltra::use_signal(false);
  s.privacy_sheet_open = veltra::use_signal(false);
  s.message_menu = use_message_menu_state();
  s.copied = veltra::use_signal(false);
  s.home_menu = home_menu::use_home_menu_state();
  s.info_panel = info_panel::use_info_panel_state();
  s.cards_page = veltra::use_signal(std::uint32_t{0});
  s.sort_gold_desc = veltra::use_signal(true);
  s.new_messages_banner_dismissed = veltra::use_signal(false);
  // Must stay last among the hooks: it takes the bundle itself, and a member not yet assigned
  // would reach it as a default-made handle.
  s.shown_window = use_reader_place(s);

  // The only state that follows the props after the first render.
  if (!same_messages(s.preloaded_shared.peek(), props.preloaded_messages))
    s.preloaded_shared.set(props.preloaded_messages);
  return s;
}

bool same_messages(const std::optional<ChatMessageList>& a, const std::optional<ChatMessageList>& b) {
  if (a.has_value() != b.has_value()) return false;
  // Both sides are present or both absent by now, so testing `a` is enough before reading either.
  // Two absent lists are equal, while an absent list and an empty one were already told apart
  // above. Only the items are compared.
  return !a || conversation::same_messages(a->items, b->items);
}

// Expands to one push per member, storing the member's name as text and whether the callback is
// set. It uses the locals `states` and `callbacks` of the function below, so those names must not
// change. `S` is unused here but belongs to the form the for-each macro calls.
#define TAVIK_CHAT_VIEW_CALLBACK_STATE(S, member) \
  states.push_back({#member, static_cast<bool>(callbacks.member)});

std::vector<veltra::HookMemberState> callback_states(const ChatViewCallbacks& callbacks) {
#define TAVIK_CHAT_VIEW_CALLBACKS                                                                   \
  on_back, on_open_contact, on_open_chat, on_open_listed_chat, on_open_home_settings, on_title_tap, \
      on_home_reply, on_send_self_note, on_member_avatar_tap, on_member_name_tap
  // Adds up the sizes of the listed members and compares the sum with the struct. If ten callbacks
  // of 32 bytes make 320, an eleventh added to the struct but not to the list makes 352 and stops
  // the build. The sum leaves out padding, so a member of another size or alignment could also
  // break the match.
  static_assert(
      sizeof(ChatViewCallbacks) ==
          0 VELTRA_HOOKS_FOR_EACH(VELTRA_HOOKS_MEMBER_SIZE, ChatViewCallbacks, TAVIK_CHAT_VIEW_CALLBACKS),
      "callback_states must list every member of ChatViewCallbacks");
  std::vector<veltra::HookMemberState> states;
  VELTRA_HOOKS_FOR_EACH(TAVIK_CHAT_VIEW_CALLBACK_STATE, ChatViewCallbacks, TAVIK_CHAT_VIEW_CALLBACKS)
  return states;
#undef TAVIK_CHAT_VIEW_CALLBACKS
}

#undef TAVIK_CHAT_VIEW_CALLBACK_STATE

// Written by hand so that the preloaded messages go through same_messages. A new field of the
// props has to be added here too, or two props that differ only in that field will compare equal.
// The tests stop at the first difference, so the message lists are compared only when the ids and
// titles before them match.
bool ChatViewProps::operator==(const ChatViewProps& o) const {
  return focus_message_id == o.focus_message_id && reply_to_focus == o.reply_to_focus &&
         chat_id == o.chat_id && title == o.title && group_id == o.group_id && group_name == o.group_name &&
         subtitle == o.subtitle && same_messages(preloaded_messages, o.preloaded_messages) &&
         callbacks == o.callbacks && embedded == o.embedded && hide_composer == o.hide_composer &&
         is_group == o.is_group && open_group_info == o.open_group_info;
}

}  // namespace tavik::chat_view
