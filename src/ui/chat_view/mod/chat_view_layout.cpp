#include "src/ui/chat_view/mod/chat_view_layout.h"

#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "src/ui/chat_view/brainrot_cards_popup/brainrot_cards_popup.h"
#include "src/ui/chat_view/composer/composer.h"
#include "src/ui/chat_view/conversation/conversation.h"
#include "src/ui/chat_view/gif_picker/gif_picker.h"
#include "src/ui/chat_view/group_info/group_info.h"
#include "src/ui/chat_view/home_menu/home_menu.h"
#include "src/ui/chat_view/info_panel/info_panel.h"
#include "src/ui/chat_view/member_role_picker/member_role_picker_modal.h"
#include "src/ui/chat_view/message_list/message_list.h"
#include "src/ui/chat_view/message_menu/message_menu.h"
#include "src/ui/chat_view/mod/chat_view_helpers.h"
#include "src/ui/chat_view/mod/globals/chat_view_globals.h"
#include "src/ui/chat_view/mod/header_bar.h"
#include "src/ui/chat_view/mod/home_header.h"
#include "src/ui/chat_view/mod/menu_answers.h"
#include "src/ui/chat_view/mod/row_answers.h"
#include "veltra/vdom/html.h"

namespace tavik::chat_view {

namespace {

// The two placeholders take the background and the text color, in that order. `min-height: 0` lets
// the column shrink inside a flex parent; without it a long message list would stretch the screen
// instead of scrolling. A literal brace added to this string must be doubled, since fmt parses it.
constexpr const char* kRootColumn =
    "display: flex; flex-direction: column; height: 100%; min-height: 0; background: {}; color: {}; "
    "position: "
    "relative; overflow: hidden;";
// `flex: 1` with `min-height: 0` gives this area the height its siblings leave and makes it the
// part that scrolls. The placeholder stands last so that the chat background's declarations win
// over the ones before them.
constexpr const char* kScrollArea =
    "flex: 1; min-height: 0; overflow-y: auto; padding: 8px 8px 4px 8px; display: flex; flex-direction: "
    "column; gap: 2px; position: relative; {}";
// The backdrop covers the whole window at z-index 40 and the menu's holder sits at 41. A tap on
// the menu therefore reaches the menu, while a tap beside it lands on the backdrop and closes it.
// Keep the holder's number the higher one.
constexpr const char* kAttachBackdrop = "position: fixed; inset: 0; background: transparent; z-index: 40;";
constexpr const char* kAttachHolder = "position: relative; z-index: 41;";

// Everything above the list scrolls together with it: the access notice first, then the group
// rules card, then the messages. The props hold a mix of plain values fixed at this render (title,
// flags) and handles that the list reads for itself.
veltra::Element scroll_area(const ChatViewProps& p, const ChatViewState& s, const PostingGate& gate) {
  using namespace veltra::html;
  message_list::MessageListProps list;
  list.chat_id = p.chat_id;
  list.chat_title = p.title;
  // Empty for a chat that is not a group, even if the props carry a group id. A group without its
  // own id is known by its chat id: with is_group set, chat_id "g7" and an empty group_id, the
  // list gets "g7".
  list.group_id = p.is_group ? (p.group_id.empty() ? p.chat_id : p.group_id) : std::string();
  list.messages = s.conversation.messages;
  list.window = s.shown_window;
  list.older_cursor = s.conversation.history_cursor;
  list.read_mark = s.conversation.last_seen_message_id;
  list.hide_unread_divider = gate.is_home_or_self;
  list.is_home_feed = p.chat_id == "home";
  list.is_group = p.is_group;
  // Post kind 0 is the one value that allows posting; the message menu, the pickers, the text send
  // and the voice note test for the same value.
  list.can_post = gate.post_kind == 0;
  list.handles = row_handles(s);
  list.row_actions = row_actions(p, s);
  // Unlike list.group_id above, this key ignores is_group and falls back to the chat id, so it is
  // filled for direct chats too.
  const std::string group_key = p.group_id.empty() ? p.chat_id : p.group_id;
  return div({id("chat-messages-scroll"), style(fmt::format(kScrollArea, CHAT_BACKGROUND_STYLE.read()))},
             message_list::access_notice(p.chat_id),
             group_info::group_rules_card(s.group_info, group_key, gate.is_lobby_channel),
             veltra::component(message_list::MessageList, std::move(list)));
}

// The cards sheet: its gift goes to the chat view's gift action.
veltra::Element brainrot_cards_sheet(const ChatViewProps& p, const ChatViewState& s) {
  brainrot_cards_popup::BrainrotCardsPopupProps props{
      .chat_id = p.chat_id,
      .members_key = p.group_id,
      .cards_page = s.cards_page,
      .sort_gold_desc = s.sort_gold_desc,
      .cards_popup_open = s.composer.brainrot_popup_open,
      .staged_card = s.staged_card,
      .staged_media = s.composer.pending_gif,
      .on_gift =
          [s](brainrot_cards_popup::GiftRequest request) {
            // The chat key is peeked when the gift is made, not when the sheet is drawn, so a key
            // that changed in between is the one used. The whole state is captured by value
            // because this handler runs after the function has returned.
            conversation::confirm_and_gift(s.conversation,
                                           gift_selection_of(s.conversation.chat_key.peek(), request));
          },
      .is_group = p.is_group};
  return veltra::component(brainrot_cards_popup::BrainrotCardsPopup, std::move(props));
}

// What the attachment menu and the contact picker act on.
AttachMenuProps attach_props(const ChatViewProps& p, const ChatViewState& s, const PostingGate& gate) {
  // The menu and the picker get the same bundle, so something shared from either goes through the
  // same kind of sender. The home-or-self flag is used twice, for the props and for the sender,
  // and the two must agree.
  return {
      .composer = s.composer,
      .conversation = s.conversation,
      .chat_id = p.chat_id,
      .self_notes = gate.is_home_or_self,
      .hidden = false,
      .on_shared_send = shared_sender(s.conversation, gate.is_home_or_self, p.callbacks.on_send_self_note)};
}

// The emoji and GIF sheet, over the whole view.
veltra::Element gif_picker_sheet(const ChatViewProps& p, const ChatViewState& s) {
  // The composer cap is a plain number, worked out from whether a GIF is pending at this render;
  // it changes only when these props are built again. The reaction handler captures just the
  // conversation, which is all that toggle_reaction needs besides the message id and the emoji.
  gif_picker::GifPickerProps props{
      .chat_id = p.chat_id,
      .messages = s.conversation.messages,
      .composer_has_text = s.composer.composer_has_text,
      .emoji_category = s.emoji_category,
      .emoji_query = s.emoji_query,
      .gif_query = s.gif_query,
      .composer_text = s.composer.composer_text,
      .gifs_loaded = s.gifs_loaded,
      .gifs = s.gifs,
      .picker_tab = s.picker_tab,
      .card_detail = s.composer.shown_brainrot_card,
      .staged_card = s.staged_card,
      .staged_media = s.composer.pending_gif,
      .reaction_target = s.reaction_target,
      .attach_menu_open = s.composer.attach_menu_open,
      .cards_popup_open = s.composer.brainrot_popup_open,
      .picker_open = s.composer.gif_picker_open,
      .composer_cap = composer_max_chars(s.composer.pending_gif.read().has_value()),
      .set_composer_text = [](std::string text) { set_composer_text(text); },
      .toggle_reaction = [open = s.conversation](std::uint32_t id,
                                                 std::string emoji) { toggle_reaction(open, id, emoji); }};
  return veltra::component(gif_picker::GifPicker, std::move(props));
}

// The info panel over the screen: a member's row opens the contact card, its
// gear the role picker, "Invite people" the invite sheet, a result card's
// name mentions the sender in the composer, and in group-info mode the
// first tab is the group's own card.
info_panel::InfoPanelProps info_panel_props(const ChatViewProps& p, const ChatViewState& s) {
  // Falls back to the chat id, so mentions and the member count have a key even when the props
  // name no group. The plain group_id below is still passed on as it came, possibly empty.
  const std::string group_key = p.group_id.empty() ? p.chat_id : p.group_id;
  // The handlers outlive this call, so each takes copies of what it needs. A search hit brings its
  // own chat id, which may differ from the open chat's, so open_search_hit gets both. The group
  // card is a callback too: it is built when the panel calls for it, and the member count is taken
  // at that moment.
  return {
      .chat_id = p.chat_id,
      .title = p.title,
      .group_id = p.group_id,
      .is_group = p.is_group,
      .group_info_mode = p.open_group_info,
      .state = s.info_panel,
      .open = s.group_info_open,
      .conversation = s.conversation,
      .sender_card = s.sender_card,
      .role_picker_target = s.role_picker_target,
      .on_back = p.callbacks.on_back,
      .on_member_name_tap = p.callbacks.on_member_name_tap,
      .on_member_avatar_tap = p.callbacks.on_member_avatar_tap,
      .on_invite = [s](std::string group) { group_info::on_invite_open(s.group_info, group); },
      .on_mention = [s, group_key](std::string account,
                                   std::string shown) { mention_in_composer(s, group_key, account, shown); },
      .on_open_hit = [s, chat_id = p.chat_id](
                         std::string chat,
                         std::uint64_t target) { open_search_hit(s, chat_id, chat, target); },
      .group_info =
          [p, s, group_key] {
            return group_info::group_info_card(group_info_chat(p, s), s.group_info,
                                               info_panel::panel_member_count(p.chat_id, group_key, true));
          },
  };
}

}  // namespace

conversation::GiftSelection gift_selection_of(std::string chat_key,
                                              const brainrot_cards_popup::GiftRequest& request) {
  // This reference points into the caller's request and is used only within this call. The result
  // holds its own strings, so it can be kept after the request is gone.
  const auto& r = request.recipient;
  // With handle "mia" the gift is shown for "@mia"; with an empty handle and label "Mia" it is
  // shown for "Mia", without the sign. The recipient is still identified by account id, so the
  // shown name has no say in who gets the card.
  return {.recipient_id = r.account_id,
          .display = r.handle.empty() ? r.label : "@" + r.handle,
          .chat_id = std::move(chat_key),
          .card_id = static_cast<std::int32_t>(request.card.id),
          .golden = request.card.golden,
          .card_name = std::string(request.card.name),
          .card_number = request.card.gold_per_hour};
}

MountedPickers mounted_pickers(std::uint8_t post_kind, MountedPickers flags) {
  // A closed gate hides the pickers without touching their signals: post kind 2 with attach_menu
  // set gives four false flags. If posting opens again while the signal is still set, the menu is
  // mounted again.
  if (post_kind != 0) return {};
  return flags;
}

// Each push below is one child position, and a branch that has nothing to show must still push an
// empty element. Skipping a push would shift every later child by one.
veltra::Element chat_view_layout(const ChatViewProps& p, const ChatViewState& s, const PostingGate& gate) {
  using namespace veltra::html;
  const std::string group_key = p.group_id.empty() ? p.chat_id : p.group_id;
  const bool home = p.chat_id == "home";
  std::vector<veltra::Element> column;
  column.reserve(1 + kOverlaySlots + 10);
  column.push_back(chat_header_row(p, s, gate));
  column.push_back(privacy_sheet(p, s));
  // Built once and shared by the reactions sheet, the forward slot and the message menu further
  // down, so all three work from the same props.
  const MessageMenuProps menu = message_menu_props(p, s);
  column.push_back(reactions_sheet(menu, s.message_menu));
  column.push_back(forward_slot(menu, s.message_menu));
  column.push_back(group_info::group_dialogs(group_info_chat(p, s), s.group_info, gate.is_lobby_channel));
  // Four slots are filled above and four below, and this loop pads the middle: with 16 slots, i
  // runs from 4 to 11 and adds 8 empties, so 4 + 8 + 4 = 16. Whoever adds an element on either
  // side must change the matching 4, or the scroll area moves.
  for (int i = 4; i < kOverlaySlots - 4; ++i) column.push_back(veltra::empty());
  column.push_back(home_menu::add_friend_dialog(home, s.home_menu, p.callbacks.on_open_chat));
  column.push_back(home_menu::new_group_dialog(home, s.home_menu));
  column.push_back(home_menu::join_group_dialog(home, s.home_menu));
  // The last of the overlay slots, directly above the scroll area. It is outside that area, so it
  // does not scroll away with the messages.
  column.push_back(message_list::new_messages_banner({.messages = s.conversation.messages,
                                                      .mark = s.conversation.last_seen_message_id,
                                                      .boundary = s.conversation.last_seen_record,
                                                      .dismissed = s.new_messages_banner_dismissed,
                                                      .home_or_self = gate.is_home_or_self}));
  column.push_back(scroll_area(p, s, gate));
  column.push_back(message_menu(menu, s.message_menu, gate.post_kind == 0));
  column.push_back(reply_bar(s.composer));
  column.push_back(gif_bar(s.composer));
  column.push_back(veltra::empty());  // the hidden file inputs
  // The four open flags are read whatever the post kind is; mounted_pickers then drops them all
  // when posting is closed. The branches below test its answer and not the signals themselves.
  const MountedPickers pickers =
      mounted_pickers(gate.post_kind, {.attach_menu = s.composer.attach_menu_open.read(),
                                       .contact_picker = s.composer.contact_picker_open.read(),
                                       .gif_picker = s.composer.gif_picker_open.read(),
                                       .brainrot_popup = s.composer.brainrot_popup_open.read()});
  // Backdrop and menu are wrapped in one fragment so that the open menu takes a single place in
  // the column, just as the empty element does. The click handler holds only the menu's open
  // signal.
  column.push_back(
      pickers.attach_menu
          ? veltra::fragment(
                {div({attr("data-app-test", "attach-menu-backdrop"), style(kAttachBackdrop),
                      on_click([open = s.composer.attach_menu_open] { open.set(false); })}),
                 div({style(kAttachHolder)}, veltra::component(AttachMenu, attach_props(p, s, gate)))})
          : veltra::empty());
  column.push_back(pickers.contact_picker ? veltra::component(ContactPicker, attach_props(p, s, gate))
                                          : veltra::empty());
  column.push_back(pickers.gif_picker ? gif_picker_sheet(p, s) : veltra::empty());
  column.push_back(pickers.brainrot_popup ? brainrot_cards_sheet(p, s) : veltra::empty());
  // Not tied to the post kind, unlike the pickers above: it depends on the shown card alone, so a
  // card can be looked at in a chat where the user may not post.
  column.push_back(brainrot_cards_popup::brainrot_card_popup(s.composer.shown_brainrot_card));
  if (choose_composer_slot(p.hide_composer, gate) == ComposerSlot::Composer) {
    // The send handler keeps a copy of this context. Whether posting is open is stored as the
    // answer at this render, while the composer and the conversation are handles.
    const SendContext send{.chat_id = p.chat_id,
                           .posting_open = gate.post_kind == 0,
                           .home_or_self = gate.is_home_or_self,
                           .is_group = p.is_group,
                           .composer = s.composer,
                           .conversation = s.conversation,
                           .on_self_note = p.callbacks.on_send_self_note};
    const VoiceNoteContext voice{p.chat_id, gate.post_kind == 0, s.conversation};
    column.push_back(veltra::component(Composer, {.chat_id = p.chat_id,
                                                  .title = p.title,
                                                  .group_key = group_key,
                                                  .is_group = p.is_group,
                                                  .embedded = p.embedded,
                                                  .gate = gate,
                                                  .state = s.composer,
                                                  .conversation = s.conversation,
                                                  .peer_display_name = s.peer_display_name,
                                                  .on_send = [send] { confirm_and_send(send); },
                                                  .on_voice = [voice] { confirm_and_record_voice(voice); }}));
  } else {
    // The other half of the last slot: both branches push exactly one element, so the column has
    // the same length with or without a composer.
    column.push_back(composer_slot(p.hide_composer, p.embedded, gate));
  }

  // The Home chat is the Home tab's screen.
  const char* screen_id = p.chat_id == "home" ? "screen-home-feed" : "screen-chat";
  // The panel, the invite sheet, the role picker and the member dialogs are siblings of the root
  // column, not children, so its `overflow: hidden` does not clip them. The column is moved into
  // the div here; nothing may be pushed to it afterwards.
  return veltra::fragment(
      {div({id(screen_id), attr("data-chat-id", p.chat_id),
            style(fmt::format(kRootColumn, "var(--tc-input-bg)", "#DBDEE1"))},
           std::move(column)),
       veltra::fragment({info_panel::info_panel(info_panel_props(p, s)),
                         group_info::invite_sheet(group_info_chat(p, s), s.group_info)}),
       veltra::component(member_role_picker::MemberRolePickerModal,
                         {.group_id = group_key, .target = s.role_picker_target, .role_note = s.role_note}),
       group_info::member_dialogs(group_info_chat(p, s), s.group_info, s.composer.mention_blocked)});
}

}  // namespace tavik::chat_view
