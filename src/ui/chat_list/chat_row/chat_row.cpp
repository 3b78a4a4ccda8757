/*
 * Draws one chat row from its props and from stores read while rendering. ChatRow first gathers
 * the picture, secondary label, pin and lock, then fills the two halves of the title line in
 * display order, while avatar_slot picks one of three avatar forms. Handlers on the root pass
 * pointer, context-menu and click events to the row_* gesture functions, whose state arrives in
 * the props and is shared with the other rows. Clicks on an avatar stop there, except on the notes
 * row, so they do not open the chat as well.
 */
#include "src/ui/chat_list/chat_row/chat_row.h"

#include <vector>

#include "src/ui/chat_list/chat_list_stores/pin_stores.h"
#include "src/ui/chat_list/chat_row/row_time.h"
#include "src/ui/chat_messages_api/dm_routes/dm_origin.h"
#include "src/ui/chat_view/chat_subtitle/chat_title_for.h"
#include "src/ui/components/avatar/avatar.h"
#include "src/ui/components/badges.h"
#include "src/ui/components/icons.h"
#include "src/ui/groups_api/group_lists.h"
#include "src/ui/state/dm_genesis/channel_locks.h"
#include "veltra/vdom/html.h"

namespace tavik::chat_row {

// The row's parts are styled by class, from kChatRowStyleSheet: a hundred
// rows then carry a class name per part, not its declarations, and the page
// parses each rule once. The root, the avatar slot and the time keep their
// own styles inline. The bar's height is kChatRowHeightPx.
const std::string_view kChatRowStyleSheet = R"css(
.chat-row-bar { position: relative; display: flex; align-items: center; padding: 8px 16px; height: 64px; box-sizing: border-box; }
.chat-row-content { flex: 1; margin-left: 12px; min-width: 0; border-bottom: 0.5px solid var(--tc-separator); padding-bottom: 8px; }
.chat-row-title-line { display: flex; justify-content: space-between; align-items: center; margin-bottom: 3px; gap: 6px; }
.chat-row-title-left { display: flex; align-items: center; gap: 6px; flex: 1; min-width: 0; }
.chat-row-title { font-size: 16px; font-weight: 600; min-width: 0; }
.chat-row-secondary { font-size: 13px; font-weight: 500; color: var(--tc-text-secondary); flex-shrink: 0; }
.chat-row-locked { flex-shrink: 0; font-size: 11px; font-weight: 700; line-height: 1; padding: 3px 6px; border-radius: 6px; background: rgba(240,71,71,0.16); color: #F04747; text-transform: uppercase; letter-spacing: 0.3px; }
.chat-row-title-right { display: flex; align-items: center; gap: 4px; flex-shrink: 0; margin-left: 8px; }
.chat-row-pin { width: 14px; height: 14px; display: flex; align-items: center; justify-content: center; }
.chat-row-preview-line { display: flex; justify-content: space-between; align-items: center; }
.chat-row-preview { font-size: 15px; color: var(--tc-text-secondary); flex: 1; min-width: 0; margin-right: 8px; }
.chat-row-self-tile { width: 48px; height: 48px; border-radius: 12px; background: #000000; display: flex; align-items: center; justify-content: center; user-select: none; }
.chat-row-self-icon { width: 24px; height: 24px; }
.chat-row-badge-layer { position: absolute; top: 0; right: 0; z-index: 3; pointer-events: none; }
)css";

namespace {

using veltra::Element;

// With text selection off, holding a row for its menu does not select the row's text.
constexpr const char* kRoot =
    "position: relative; cursor: pointer; -webkit-tap-highlight-color: transparent; user-select: none; "
    "-webkit-user-select: none;";
constexpr const char* kTimeUnread = "font-size: 13px; color: var(--tc-accent);";
constexpr const char* kTimeRead = "font-size: 13px; color: var(--tc-text-secondary);";
// No pointer cursor of its own here: the notes tile has no click handler, so it acts as part of
// the row.
constexpr const char* kSelfSlot = "position: relative; display: block; flex-shrink: 0; line-height: 0;";
constexpr const char* kGroupSlot =
    "position: relative; display: block; flex-shrink: 0; line-height: 0; cursor: pointer;";
constexpr const char* kPlainSlot = "position: relative; flex-shrink: 0;";

// The cases are tried in order: the notes chat by its id, then a group with avatar text, then
// everything else, including a group without text. `picture` may be empty; the notes tile ignores
// it.
Element avatar_slot(const ChatRowProps& p, const std::string& picture) {
  using namespace veltra::html;
  // This comes before the group and profile cases because the notes chat has neither a card nor a
  // profile to open. A click on its tile bubbles to the root and opens the chat like a tap
  // elsewhere on the row.
  if (p.chat_id == "self") {
    return div(
        {class_("chat-row-avatar"), style(kSelfSlot)},
        div({class_("chat-row-self-tile")},
            span({class_("chat-row-self-icon"),
                  dangerous_inner_html(components::icon(components::Icon::Bookmark, {.color = "white"}))})));
  }
  if (p.is_group && !p.avatar_text.empty()) {
    // The handler takes its own copy of the props, because it runs after this call has returned
    // and the reference `p` may be gone by then.
    auto on_avatar = [p](veltra::MouseEvent& e) {
      // Without this the click would also reach the root's handler, and row_tap would open the
      // group behind its card.
      e.stop_propagation();
      p.on_group_avatar(p.chat_id, p.name, p.avatar_text);
    };
    return div({class_("chat-row-avatar"), style(kGroupSlot),
                on_click(std::move(on_avatar), veltra::html::Propagation::Stop)},
               veltra::component(components::Avatar, {.name = p.name,
                                                      .initials = p.avatar_text,
                                                      .image_url = picture,
                                                      .size = 48,
                                                      .online = std::nullopt,
                                                      .is_group = true}));
  }
  // A group gets here only when avatar_text is empty, so its callback receives an empty third
  // argument: group "g1" reports ("g1", name, ""). Other rows open the profile of peer_account
  // instead.
  auto on_avatar = [p](veltra::MouseEvent& e) {
    e.stop_propagation();
    if (p.is_group) {
      p.on_group_avatar(p.chat_id, p.name, p.avatar_text);
    } else {
      p.on_open_profile({.name = p.name, .second = "", .online = p.online, .account = p.peer_account});
    }
  };
  // Parts a row lacks are left out, not held by placeholders: a list draws
  // a hundred rows at once.
  std::vector<Element> parts;
  // No initials are passed here, unlike in the group form above, as there is no avatar text to
  // show.
  parts.push_back(veltra::component(
      components::Avatar,
      {.name = p.name, .image_url = picture, .size = 48, .online = p.online, .is_group = p.is_group}));
  // Only direct chats carry the count. A group with 4 unread messages shows them through the
  // colour of its time alone, and the notes row has already returned above.
  if (p.unread != 0 && !p.is_group) {
    parts.push_back(
        div({class_("chat-row-badge-layer")}, veltra::component(components::Badge, {.count = p.unread})));
  }
  return div({class_("chat-row-avatar"), style(kPlainSlot),
              on_click(std::move(on_avatar), veltra::html::Propagation::Stop)},
             std::move(parts));
}

}  // namespace

// Rendering reads several stores, so the row's look depends on more than its props: equal props
// can draw differently after a pin, lock or group photo changes.
Element ChatRow(const ChatRowProps& p) {
  using namespace veltra::html;
  std::string secondary;
  std::string picture;
  if (p.is_group) {
    // A group without a stored photo is no error: `picture` stays empty and is handed to the
    // avatar that way.
    const auto& photos = groups_api::GROUP_PHOTOS.read();
    if (auto it = photos.find(p.chat_id); it != photos.end()) picture = it->second;
  } else {
    secondary = chat_view::chat_title_for(p.chat_id, p.name);
    // The result serves as the avatar's image URL, despite the function's name.
    picture = api::dm_origin_label(p.chat_id);
  }
  // p.pinned is only the default. An override for this chat wins in either direction, and "self"
  // counts as pinned even when an override says false.
  const bool pinned = chat_list::is_chat_pinned(p.chat_id, p.pinned);
  dm_genesis::CHANNEL_LOCKS.read();  // subscribes: the lookup below peeks
  const bool locked = dm_genesis::has_dm_genesis_entry(p.chat_id);
  // This is a reference into `p`, but the handlers below capture `g` by value, which copies the
  // signal handles themselves. The copies still act on the one state shared by the list.
  const RowGestures& g = p.gestures;

  // Push order is display order: name, secondary label, group badge, "Locked". The name and label
  // can shrink to an ellipsis, while the tag keeps its width.
  std::vector<Element> title_left;
  title_left.push_back(span({class_("tc-nowrap-ellipsis chat-row-title")}, p.name));
  if (!secondary.empty()) {
    title_left.push_back(span({class_("tc-nowrap-ellipsis chat-row-secondary")}, secondary));
  }
  if (p.is_group) title_left.push_back(veltra::component(components::GroupKindBadge, {.kind = p.chat_id}));
  if (locked) title_left.push_back(span({class_("chat-row-locked")}, "Locked"));
  std::vector<Element> title_right;
  if (pinned)
    title_right.push_back(
        span({class_("chat-row-pin"), dangerous_inner_html(components::icon(components::Icon::Pin))}));
  // With time_at at 0 the label is shown unchanged. Any unread count switches the colour to the
  // accent, for groups too.
  title_right.push_back(row_time({.unix_seconds = p.time_at,
                                  .fallback = p.time_label,
                                  .style = p.unread != 0 ? kTimeUnread : kTimeRead}));

  // The click handler copies all the props because row_tap needs the name and both open callbacks;
  // the other handlers carry just the gesture state and, where needed, the chat id.
  return div(
      {class_("chat-row"), attr("data-chat-id", p.chat_id), style(kRoot),
       on_click([p] { row_tap(p.gestures, p.chat_id, p.name, p.is_group, p.on_open_group, p.on_open_chat); }),
       on_pointerdown(
           [g, chat_id = p.chat_id](veltra::PointerEvent& e) { row_pointer_down(g, chat_id, e.client_y); }),
       on_pointerup([g] { row_pointer_up(g); }),
       on_pointermove([g](veltra::PointerEvent& e) { row_pointer_move(g, e.client_y); }),
       on_contextmenu([g, chat_id = p.chat_id](veltra::MouseEvent& e) {
         // Done before row_context_menu decides anything, so the browser's own menu stays away
         // even when an inspection refuses the row's menu.
         e.prevent_default();
         row_context_menu(g, chat_id);
       })},
      div({class_("chat-row-bar")}, avatar_slot(p, picture),
          div({class_("chat-row-content")},
              div({class_("chat-row-title-line")},
                  div({class_("chat-row-title-left")}, std::move(title_left)),
                  div({class_("chat-row-title-right")}, std::move(title_right))),
              div({class_("chat-row-preview-line")},
                  span({class_("tc-nowrap-ellipsis chat-row-preview")}, p.preview)))));
}

}  // namespace tavik::chat_row
