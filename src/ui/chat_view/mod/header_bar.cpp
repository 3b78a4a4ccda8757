

/*
 * Turns the chat's props, its state signals and the posting gate into the element trees of the
 * header row, its options menu and the privacy sheet. A render starts by making one HeaderContext,
 * and the click closures below it carry copies of that context or of a single signal, so a tap
 * works on the chat that was drawn. The options menu is built in three steps: facts about the chat
 * are gathered, chat_option_rows turns them into rows, and option_look gives each row its id, icon
 * and handler. Open and closed are plain boolean signals: a render reads them, and clicks set
 * them. Chat actions themselves are left to the handlers.
 */
#include "src/ui/chat_view/mod/header_bar.h"
#include <fmt/format.h>
#include <optional>
#include <string>
#include <utility>
#include "src/ui/chat_export/chat_export.h"
#include "src/ui/chat_export/export_progress.h"
#include "src/ui/chat_list/group_channels_cache/group_channels_cache.h"
#include "src/ui/chat_messages_api/account/profile_cache.h"
#include "src/ui/chat_view/composer/composer.h"
#include "src/ui/chat_view/mod/chat_view_helpers.h"
#include "src/ui/chat_view/mod/header_handlers.h"
#include "src/ui/chat_view/mod/header_look.h"
#include "src/ui/chat_view/mod/home_header.h"
#include "src/ui/components/avatar/avatar.h"
#include "src/ui/components/icons.h"
#include "src/ui/components/overlay.h"
#include "src/ui/components/toggle.h"
#include "src/ui/contact_card/friend_state/blocked_users.h"
#include "src/ui/contact_card/friend_state/critical_allowed_peers.h"
#include "src/ui/state/ui_flags/push_enabled.h"
#include "veltra/vdom/html.h"

namespace tavik::chat_view {

namespace {

// In the style strings from here on, each {} is a slot that fmt::format fills at the point of use.
// Strings without slots go to style() unchanged. A literal brace added to a string with slots
// would have to be doubled.
constexpr const char* kBackButton =
    "width: 28px; height: 28px; cursor: pointer; flex-shrink: 0; display: flex; align-items: center; "
    "justify-content: center; color: #DBDEE1;";
constexpr const char* kBackIconSpan = "width: 22px; height: 22px;";
// The tap target is 44px, but the negative margin takes 5px off each side, so it fills 44 - 2 * 5
// = 34px in the row, the same as the avatar size set in picture(). Change the three numbers
// together.
constexpr const char* kPictureTap =
    "cursor: {}; flex-shrink: 0; display: inline-flex; align-items: center; justify-content: center; width: "
    "44px; height: 44px; margin: -5px;";
// min-width: 0 lets this flex item become narrower than its text; without it a long title would
// push the icon cluster out of the row. The block does not grow, so the empty space to its right
// is not part of its click area.
constexpr const char* kTitleBlock =
    "display: flex; flex-direction: column; align-items: flex-start; justify-content: center; min-width: 0; "
    "cursor: {}; flex-shrink: 1; line-height: 1.1;";
// Takes the width left between the picture and the icon cluster, which keeps the cluster at the
// right edge even when the title is short.
constexpr const char* kTitleArea = "display: flex; align-items: center; gap: 6px; flex: 1; min-width: 0;";
// A title that is too long scrolls sideways with its scrollbar hidden, rather than wrapping and
// making the header taller.
constexpr const char* kTitleRow =
    "display: flex; align-items: baseline; gap: 6px; min-width: 0; overflow-x: auto; overflow-y: hidden; "
    "white-space: nowrap !important; scrollbar-width: none; max-width: 100%;";
constexpr const char* kTitleText =
    "font-size: 16px; font-weight: 600; color: {}; white-space: nowrap !important;";
constexpr const char* kSecondaryText =
    "font-size: 13px; font-weight: 500; color: {}; white-space: nowrap !important;";
// Unlike the channel name beside it, which scrolls, the group name is cut with an ellipsis.
constexpr const char* kLineGroupName =
    "font-size: 13px; color: {}; white-space: nowrap; overflow: hidden; text-overflow: ellipsis; max-width: "
    "100%;";
constexpr const char* kLineChannelName =
    "font-size: 13px; color: {}; white-space: nowrap !important; overflow-x: auto; overflow-y: hidden; "
    "max-width: 100%; scrollbar-width: none;";
// position: relative makes this cluster the box from which the options panel measures its top and
// right offsets. Without it the panel would be placed against some outer element.
constexpr const char* kIconCluster =
    "display: flex; align-items: center; gap: 16px; flex-shrink: 0; position: relative;";
constexpr const char* kOptionsGear = "width: 24px; height: 24px; cursor: pointer; color: #999999;";
// Covers the whole viewport one layer below the panel (1199 against 1200), so a click outside the
// panel lands here while a click on a row still reaches the row.
constexpr const char* kOptionsCatcher =
    "position: fixed; top: 0; left: 0; right: 0; bottom: 0; z-index: 1199;";
// The slots are the background and the border colour. The width limit of 100vw - 24px matters on
// narrow screens, where it leaves room for a 12px gap on both sides.
constexpr const char* kMenuPanel =
    "position: absolute; top: 56px; right: 12px; z-index: 1200; background: {}; border-radius: 12px; "
    "box-shadow: 0 4px 20px rgba(0,0,0,0.25); min-width: 220px; max-width: calc(100vw - 24px); overflow: "
    "hidden; border: 1px solid {};";
// The slots are cursor, opacity and separator colour, in that order. An enabled row gets "pointer"
// and "1", a disabled one "not-allowed" and "0.45".
constexpr const char* kMenuRow =
    "display: flex; align-items: center; gap: 12px; padding: 12px 16px; cursor: {}; opacity: {}; "
    "border-bottom: 0.5px solid {};";
constexpr const char* kMenuLastRow =
    "display: flex; align-items: center; gap: 12px; padding: 12px 16px; cursor: pointer;";
constexpr const char* kMenuIcon = "width: 20px; height: 20px; flex-shrink: 0; color: {};";
constexpr const char* kMenuLabel = "font-size: 15px; color: {};";
constexpr const char* kIconOnColor = "#4DCA56";

// The privacy sheet.
constexpr components::OverlayLook kPrivacyBackdrop{
    .z_index = 999, .backdrop = "rgba(0,0,0,0.55)", .padding = "24px"};
constexpr const char* kPrivacyCard =
    "max-width: 360px; width: 100%; background: {}; border: 1px solid {}; border-radius: 14px; padding: "
    "20px; "
    "box-shadow: 0 10px 30px rgba(0,0,0,0.5);";
// The slot takes the colour of the chosen PrivacyTexts, so the badge is the one part of the sheet
// whose colour depends on the variant.
constexpr const char* kPrivacyBadge =
    "display: inline-flex; align-items: center; gap: 6px; padding: 4px 10px; border-radius: 999px; "
    "font-size: "
    "11px; font-weight: 800; margin-bottom: 10px; background: rgba(255,255,255,0.06); color: {};";
constexpr const char* kPrivacyTitle = "font-size: 17px; font-weight: 800; color: {}; margin-bottom: 8px;";
constexpr const char* kPrivacyBody = "font-size: 13px; line-height: 1.5; color: {}; margin-bottom: 14px;";
constexpr const char* kPushRow =
    "display: flex; align-items: center; gap: 12px; padding: 12px 0; margin-bottom: 14px; border-top: 0.5px "
    "solid {};";
constexpr const char* kPushTexts = "flex: 1; min-width: 0;";
constexpr const char* kPushLabel = "font-size: 14px; font-weight: 600; color: {};";
constexpr const char* kPushHint = "font-size: 12px; line-height: 1.4; color: {};";
constexpr const char* kGotIt =
    "text-align: center; padding: 10px; border-radius: 10px; font-size: 14px; font-weight: 700; cursor: "
    "pointer; background: #000000; color: #DBDEE1; border: 1px solid #4E5058;";

// The wording of one variant of the privacy sheet. The fields point at string literals, which live
// as long as the program, so privacy_sheet can use an entry by reference without copying it.
struct PrivacyTexts {
  const char* colour;
  const char* badge;
  const char* title;
  const char* body;
};
constexpr PrivacyTexts kChatPrivacy{
    "#FF9500", "\u26a0 Not end-to-end encrypted", "This chat is NOT end-to-end encrypted.",
    "Messages are transport-encrypted (TLS/WebTransport) in transit but are stored and readable on Tavik "
    "servers \u2014 they are not end-to-end encrypted. Moderators can read messages to track scammers and "
    "keep "
    "the community safe."};
constexpr PrivacyTexts kHomePrivacy{
    "#43B581", "\U0001F512 Home is private to you", "Only you can see your Home tab in the app.",
    "Your Home audit log and friend graph (incoming requests, who you sent requests to, who deleted you) are "
    "stored on Tavik servers and are never shown to other users. Your chat messages are NOT end-to-end "
    "encrypted \u2014 they are stored and readable on Tavik servers so moderators can act on scams and "
    "abuse."};

// Chooses between three contents, in this order: the notes switch for the chat id "self", the
// group and channel line when channel_line_name yields a name, and otherwise the title with its
// optional subtitle. The notes test comes first because that chat shows no title text here.
veltra::Element title_block_content(const ChatViewProps& p) {
  using namespace veltra::html;
  if (p.chat_id == "self") return notes_switch();
  // A group without a separate group id is looked up under its chat id, the same fallback that
  // header_context uses. With group_id empty and chat_id "g1" the key is "g1".
  const std::string group_key = p.group_id.empty() ? p.chat_id : p.group_id;
  // The channel cache is asked for groups only; a direct chat passes nullopt in its place. An
  // empty result is not an error, it just leads to the plain title below.
  if (auto channel = channel_line_name(
          p.is_group, p.group_name, p.title,
          p.is_group ? chat_list::cached_channel_name(group_key, p.chat_id) : std::nullopt)) {
    return div({id("chat-header-channel-line"), style(kTitleRow)},
               span({style(fmt::format(kLineGroupName, "var(--tc-text-secondary)"))}, p.group_name),
               span({style(fmt::format(kLineChannelName, "var(--tc-text-secondary)"))}, "#" + *channel));
  }
  return div(
      {style(kTitleRow)},
      span({id("chat-header-title"), style(fmt::format(kTitleText, "var(--tc-text-primary)"))}, p.title),
      p.subtitle.empty()
          ? veltra::empty()
          : span({style(fmt::format(kSecondaryText, "var(--tc-text-secondary)"))}, p.subtitle));
}

// Draws a bookmark for the notes chat and an avatar for the others. A direct chat with no known
// peer, or with no cached picture, leaves image_url unset, and a direct chat never sets a name.
veltra::Element picture(const ChatViewProps& p, const ChatViewState& s, const HeaderContext& c) {
  using namespace veltra::html;
  if (p.chat_id == "self")
    return span({dangerous_inner_html(
        components::icon(components::Icon::Bookmark, {.size = 22, .color = "#DBDEE1"}))});
  components::AvatarProps avatar;
  avatar.is_group = p.is_group;
  avatar.size = 34;
  if (p.is_group) {
    // The title stands in while the group name is empty, so the avatar still receives a name to
    // work with.
    avatar.name = p.group_name.empty() ? p.title : p.group_name;
    avatar.image_url = s.group_info.group_photo.read();
  } else if (c.peer) {
    // The cached picture, else the silhouette: opening a chat asks for no profile.
    if (auto profile = api::cached_profile(*c.peer); profile && !profile->avatar_url().empty())
      avatar.image_url = profile->avatar_url();
  }
  return veltra::component(components::Avatar, std::move(avatar));
}

// The result has three meanings: nullopt when this chat is not the one being exported, 0 when its
// export runs but has no progress entry yet, and otherwise the number collected. If "a" is running
// with 40 collected, "a" gives 40 and "b" gives nullopt.
std::optional<std::uint64_t> running_export_count(const std::string& chat_id) {
  const auto& running = chat_export::EXPORT_RUNNING.read();
  // EXPORT_RUNNING names one chat at most, so a progress entry alone does not prove that an export
  // is running; a stopped one can still have an entry in the map.
  if (!running || *running != chat_id) return std::nullopt;
  const auto& all = chat_export::EXPORT_PROGRESS.read();
  const auto it = all.find(chat_id);
  return it == all.end() ? 0 : it->second.collected();
}

// The chat's stored export: this run's live copy, else the store (a record
// left by an earlier run).
std::optional<chat_export::ExportProgress> stored_export(const std::string& chat_id) {
  // The live map is searched first, so the store is loaded only when this run has no entry for the
  // chat.
  const auto& all = chat_export::EXPORT_PROGRESS.read();
  if (const auto it = all.find(chat_id); it != all.end()) return it->second;
  return chat_export::load_export_progress(chat_id);
}

using Handler = void (*)(const HeaderContext&);

// What a menu option looks like and what it runs. The handler is a plain function pointer, so it
// cannot hold state and gets all it needs from the HeaderContext passed at the click.
struct OptionLook {
  const char* id;
  components::Icon icon;
  Handler handler;
};

// The switch has no default label, so a compiler can warn when a new ChatOption is not handled.
// PushMute breaks out to the final return, which also gives the function a result on every path.
OptionLook option_look(ChatOption option) {
  switch (option) {
    case ChatOption::Call:
      return {"chat-option-call", components::Icon::Phone, on_call_tap};
    case ChatOption::VideoCall:
      return {"chat-option-video-call", components::Icon::Video, on_video_call_tap};
    case ChatOption::Search:
      return {"chat-option-search", components::Icon::Search, on_search_tap};
    case ChatOption::ChangeName:
      return {"chat-option-change-name", components::Icon::Pen, on_change_name_tap};
    case ChatOption::ViewContact:
      return {"chat-option-view-contact", components::Icon::Person, on_view_contact_tap};
    case ChatOption::Block:
      return {"chat-option-block", components::Icon::BlockPerson, on_block_toggle_tap};
    case ChatOption::AutoArchive:
      return {"chat-option-archive", components::Icon::Archive, on_auto_archive_tap};
    case ChatOption::Download:
      return {"chat-option-download", components::Icon::Download, on_export_chat_tap};
    case ChatOption::CancelDownload:
      return {"chat-option-cancel-download", components::Icon::BlockPerson, on_cancel_export_tap};
    case ChatOption::Report:
      return {"chat-option-report", components::Icon::Flag, on_report_tap};
    case ChatOption::Critical:
      return {"chat-option-critical", components::Icon::Bell, on_critical_toggle_tap};
    case ChatOption::PushMute:
      break;
  }
  return {"chat-option-push", components::Icon::BellOff, on_push_mute_toggle_tap};
}

// Gathers the facts afresh on each call, so the labels and enabled flags match the stores at the
// time of the render. Which rows exist, and in what order, is up to chat_option_rows.
veltra::Element chat_options_menu(const HeaderContext& c) {
  ChatOptionFacts facts;
  facts.is_group = c.is_group;
  facts.own_notes = c.chat_id == "self";
  facts.has_peer = c.peer.has_value();
  // The peer is tested before it is dereferenced. A chat without one, such as a group, counts as
  // neither blocked nor allowed for critical alerts.
  facts.peer_blocked = c.peer && friend_state::is_blocked_user(*c.peer);
  facts.critical_allowed = c.peer && friend_state::CRITICAL_ALLOWED_PEERS.read().contains(*c.peer);
  facts.push_muted = load_muted_chats().contains(c.chat_id);
  facts.calls_disabled = c.calls_disabled;
  facts.export_collected = running_export_count(c.chat_id);
  // Groups skip the stored export lookup and keep the defaults of export_stored and export_failed.
  // For the others, failed can be true only together with stored.
  if (!c.is_group) {
    const auto stored = stored_export(c.chat_id);
    facts.export_stored = stored.has_value();
    facts.export_failed = stored && stored->failed();
  }
  std::vector<HeaderMenuEntry> entries;
  for (ChatOptionRow& row : chat_option_rows(facts)) {
    const OptionLook look = option_look(row.option);
    // The context is copied into each closure, because c refers to a local of chat_header_row that
    // is gone by the time a click arrives. Capturing it by reference would leave it dangling.
    entries.push_back({.id = look.id,
                       .label = std::move(row.label),
                       .icon = look.icon,
                       .icon_color = row.icon_on ? kIconOnColor : "var(--tc-text-primary)",
                       .enabled = row.enabled,
                       .act = [c, handler = look.handler] { handler(c); }});
  }
  return header_menu(kOptionsCatcher, c.state.chat_options_open, std::move(entries));
}

}  // namespace

// Does not look at the value of open, so the caller must call this only while the menu should
// show. A click on a row does not close the menu either: each entry's act has to clear the flag
// itself, as the header handlers do.
veltra::Element header_menu(std::string_view catcher, const veltra::Signal<bool>& open,
                            std::vector<HeaderMenuEntry> entries) {
  using namespace veltra::html;
  std::vector<veltra::Element> rows;
  rows.reserve(entries.size());
  for (std::size_t i = 0; i < entries.size(); ++i) {
    HeaderMenuEntry& e = entries[i];
    // Writing i + 1 avoids size() - 1, which would wrap around for an empty vector. With three
    // entries, i = 2 is the last; with none, the loop is skipped and the panel has no rows.
    const bool last = i + 1 == entries.size();
    const std::string row_style = last ? std::string(kMenuLastRow)
                                       : fmt::format(kMenuRow, e.enabled ? "pointer" : "not-allowed",
                                                     e.enabled ? "1" : "0.45", "var(--tc-separator)");
    // The entry's id is both the vdom key and the DOM id, so ids must be unique within a menu. A
    // disabled row still runs its act, which lets a handler explain the refusal, as the call
    // entries do.
    rows.push_back(div({key(e.id), id(e.id), style(row_style), on_click([act = std::move(e.act)] { act(); })},
                       span({style(fmt::format(kMenuIcon, e.icon_color)),
                             dangerous_inner_html(components::icon(e.icon, {.size = 20}))}),
                       span({style(fmt::format(kMenuLabel, "var(--tc-text-primary)"))}, std::move(e.label))));
  }
  // The catcher and the panel are siblings, not parent and child, so a click inside the panel does
  // not bubble into the catcher and close the menu.
  return veltra::fragment(
      {div({attr("data-app-test", "header-menu-catcher"), style(std::string(catcher)),
            on_click([open] { open.set(false); })}),
       div({attr("data-app-test", "header-menu"),
            style(fmt::format(kMenuPanel, "var(--tc-bg-primary)", "var(--tc-separator)"))},
           std::move(rows))});
}

// Lays out the back button, picture, title and options gear for every chat except Home. The gate's
// post kind only feeds the call check in header_context, while its lobby flag removes the gear and
// stops the picture and title taps.
veltra::Element chat_header_row(const ChatViewProps& p, const ChatViewState& s, const PostingGate& gate) {
  using namespace veltra::html;
  const HeaderContext c = header_context(p, s, gate.post_kind, gate.is_lobby_channel);
  // Home has its own row, so the code below handles groups, direct chats and the notes chat only.
  if (c.is_home) return home_header_row(p, c);
  // Matches the tap handlers, which return at once in a lobby; a pointer cursor there would
  // promise a click that does nothing.
  const char* cursor = c.in_lobby ? "default" : "pointer";
  // The lobby test wins over the flag, so a menu flag left true cannot draw the menu in a lobby
  // channel.
  const bool options_open = !c.in_lobby && s.chat_options_open.read();
  return div(
      {style(top_bar_style("flex-start", 10))},
      div({id("chat-back"), style(kBackButton), on_click([on_back = p.callbacks.on_back] { on_back(); })},
          span({style(kBackIconSpan),
                dangerous_inner_html(components::icon(components::Icon::ChevronLeft, {.size = 22}))})),
      div({attr("data-app-test", "chat-header-avatar-tap"), style(fmt::format(kPictureTap, cursor)),
           on_click([c] { on_picture_tap(c); })},
          picture(p, s, c)),
      div({style(kTitleArea)},
          // The notes' switch takes its own clicks.
          div({id("chat-header-title-block"), style(fmt::format(kTitleBlock, cursor)),
               p.chat_id == "self" ? Attr::nothing() : on_click([c] { on_title_tap(c); })},
              title_block_content(p))),
      div({style(kIconCluster)},
          c.in_lobby ? veltra::empty()
                     : div({id("chat-options-gear"), attr("title", "Chat options"), style(kOptionsGear),
                            dangerous_inner_html(components::icon(components::Icon::Gear, {.size = 24})),
                            on_click([open = s.chat_options_open] { open.set(!open.peek()); })}),
          options_open ? chat_options_menu(c) : veltra::empty()));
}

// Draws nothing while its flag is false. The chat id "home" decides both the texts and whether the
// push row appears; other chats share one variant.
veltra::Element privacy_sheet(const ChatViewProps& p, const ChatViewState& s) {
  using namespace veltra::html;
  if (!s.privacy_sheet_open.read()) return veltra::empty();
  const bool home = p.chat_id == "home";
  const PrivacyTexts& t = home ? kHomePrivacy : kChatPrivacy;
  // One closure serves both the overlay's own close and the "Got it" button. It holds its own copy
  // of the signal handle, so it does not depend on s after this function returns.
  auto close = [open = s.privacy_sheet_open] { open.set(false); };
  // Stays an empty element outside Home, so the child list below has the same shape for both
  // variants.
  veltra::Element push_row = veltra::empty();
  if (home) {
    // The switch shows PUSH_ENABLED and a change only calls toggle_push_permission. Nothing here
    // writes the flag, so the switch moves when that signal does.
    push_row =
        div({id("privacy-push-row"), style(fmt::format(kPushRow, "var(--tc-separator)"))},
            div({style(kPushTexts)},
                div({style(fmt::format(kPushLabel, "var(--tc-text-primary)"))}, "Push notifications"),
                div({style(fmt::format(kPushHint, "var(--tc-text-secondary)"))},
                    "This device only \u2014 turn off to stop push on this device (your other devices are "
                    "unaffected).")),
            veltra::component(components::Toggle, {.checked = ui_flags::PUSH_ENABLED.read(),
                                                   .on_change = [] { toggle_push_permission(); }}));
  }
  return components::overlay(
      {.name = "privacy-sheet",
       .look = kPrivacyBackdrop,
       .on_close = close,
       .card_style = fmt::format(kPrivacyCard, "var(--tc-bg-primary)", "var(--tc-separator)")},
      {div({id("privacy-badge"), style(fmt::format(kPrivacyBadge, t.colour))}, t.badge),
       div({style(fmt::format(kPrivacyTitle, "var(--tc-text-primary)"))}, t.title),
       div({style(fmt::format(kPrivacyBody, "var(--tc-text-secondary)"))}, t.body), std::move(push_row),
       div({id("privacy-got-it"), style(kGotIt), on_click(close)}, "Got it")});
}

}  // namespace tavik::chat_view
