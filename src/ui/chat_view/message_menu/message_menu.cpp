/*
 * Draws the long-press menu as a bottom sheet. On each render the context is taken from the props
 * and state, menu_inputs adds saved, pinned and power facts, and message_menu_look decides which
 * rows appear and which are greyed; the builders here only follow that result. Each click handler
 * captures its own copy of the context, so a tap acts on the message the menu was drawn for. What
 * a tap does lives in the on_menu functions, which also check the gesture flag that a press on the
 * overlay arms.
 */
#include "src/ui/chat_view/message_menu/message_menu.h"

#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "src/ui/chat_view/message_menu/message_menu_actions.h"
#include "src/ui/components/icons.h"
#include "src/ui/components/overlay.h"
#include "src/ui/components/palette.h"
#include "src/ui/components/stop_propagation.h"
#include "src/ui/groups_api/group_powers.h"
#include "src/ui/state/le_mode/le_mode.h"
#include "src/ui/state/user_content/pinned_by_channel.h"
#include "src/ui/state/user_content/saved_messages.h"
#include "veltra/vdom/html.h"

namespace tavik::chat_view {

namespace {

// The sheet's own z-index of 401 must stay above this 400, or the backdrop would cover it.
constexpr components::OverlayLook kBackdrop{.z_index = 400, .backdrop = "rgba(0,0,0,0.4)", .padding = "0"};
// The height is capped by the smaller bound: a window 800px high gives min(440, 704) = 440px, one
// 500px high gives 404px. Longer content scrolls inside the sheet.
constexpr const char* kSheet =
    "position: fixed; bottom: 0; left: 50%; transform: translateX(-50%); width: 100%; z-index: 401; "
    "background: var(--tc-bg-secondary); border-radius: 14px 14px 0 0; max-height: min(440px, calc(100dvh - "
    "96px)); overflow-y: auto; overflow-x: hidden; padding-bottom: var(--safe-area-bottom-effective, "
    "env(safe-area-inset-bottom, 16px));";
constexpr const char* kHandleRow = "display: flex; justify-content: center; padding: 7px 0 3px;";
constexpr const char* kHandleBar = "width: 34px; height: 3px; border-radius: 2px; background: #C7C7CC;";
constexpr const char* kReactionBar =
    "display: flex; justify-content: center; gap: 4px; padding: 8px 10px 10px;";
constexpr const char* kReactionButton =
    "width: 38px; height: 38px; border-radius: 50%; background: var(--tc-bg-primary); display: flex; "
    "align-items: center; justify-content: center; cursor: pointer; flex-shrink: 0;";
// Without pointer events on the image, a press lands on the round button around it.
constexpr const char* kReactionImage = "width: 26px; height: 26px; pointer-events: none;";
constexpr const char* kMorePill =
    "min-width: 56px; height: 38px; padding: 0 12px; border-radius: 19px; background: var(--tc-bg-primary); "
    "display: flex; align-items: center; justify-content: center; cursor: pointer; flex-shrink: 0; "
    "font-size: 13px; font-weight: 600; color: var(--tc-text-secondary);";
// Only the upper corners are rounded and there is no bottom margin, so this group and the bottom
// card, rounded only below, join into one block. The deleted group stands alone and is rounded on
// all corners.
constexpr const char* kTopGroup =
    "margin: 0 8px 0; background: var(--tc-bg-primary); border-radius: 10px 10px 0 0; overflow: hidden;";
constexpr const char* kDeletedGroup =
    "margin: 0 8px 7px; background: var(--tc-bg-primary); border-radius: 10px; overflow: hidden;";
constexpr const char* kBottomCard =
    "margin: 0 8px 7px; background: var(--tc-bg-primary); border-radius: 0 0 10px 10px; overflow: hidden;";
constexpr const char* kPlainRow =
    "display: flex; align-items: center; gap: 10px; padding: 10px 14px; cursor: pointer; opacity: 1; "
    "border-bottom: 0.5px solid {};";
// The placeholders are cursor, opacity, separator. The save and pin style takes cursor, separator,
// opacity, and the delete style separator, cursor. All are plain text, so swapped arguments would
// still format and just yield broken CSS.
constexpr const char* kGiftReportRow =
    "display: flex; align-items: center; gap: 10px; padding: 10px 14px; cursor: {}; opacity: {}; "
    "border-bottom: 0.5px solid {};";
constexpr const char* kSavePinRow =
    "display: flex; align-items: center; gap: 10px; padding: 10px 14px; cursor: {}; border-bottom: 0.5px "
    "solid {}; opacity: {};";
constexpr const char* kDeleteRow =
    "display: flex; align-items: center; gap: 10px; padding: 10px 14px; border-bottom: 0.5px solid {}; "
    "cursor: {};";
constexpr const char* kDeleteLabel = "font-size: 15px; font-weight: 600; color: {};";
constexpr const char* kModerationRow =
    "display: flex; align-items: center; gap: 10px; padding: 10px 14px; cursor: pointer; border-bottom: "
    "0.5px solid {};";
// Has no bottom border, as nothing follows this row in the card.
constexpr const char* kLastRow =
    "display: flex; align-items: center; gap: 10px; padding: 10px 14px; cursor: pointer;";
constexpr const char* kDeletedRow =
    "display: flex; align-items: center; gap: 10px; padding: 10px 14px; color: #8E8E93;";
constexpr const char* kIconBox =
    "width: 16px; height: 16px; color: {}; display: flex; align-items: center; justify-content: center;";
constexpr const char* kLabel = "font-size: 15px;";
using palette::kSeparator;
constexpr const char* kDeleteRed = "#FF3B30";
constexpr const char* kGreyed = "#8E8E93";

// Icons of 16 px, stroked in the holder's colour.
veltra::Element icon_box(components::Icon which, std::string_view colour = "var(--tc-text-secondary)") {
  using namespace veltra::html;
  // The icon comes as markup and is therefore set as inner HTML; a text child would show the tags.
  // Its input is the icon choice alone, not message text.
  return span({style(fmt::format(kIconBox, colour)),
               dangerous_inner_html(components::icon(which, {.size = 16, .stroke_width = "1.8"}))});
}

// Every handler checks the menu's gesture flag itself.
veltra::Element entry_row(std::string_view name, std::string row_style, components::Icon which,
                          std::string label, veltra::html::Attr click) {
  using namespace veltra::html;
  // The row takes a finished style and click attribute, so greying is up to the caller and does
  // not disable the click.
  return div({attr("data-menu-entry", name), style(std::move(row_style)), std::move(click)}, icon_box(which),
             span({style(kLabel)}, std::move(label)));
}

std::string plain_row() { return fmt::format(kPlainRow, kSeparator); }

// One button per quick reaction, then the "More" pill. The reaction's code names the image file,
// while the glyph is what the handler receives as the emoji.
veltra::Element reaction_bar(const MessageMenuContext& c) {
  using namespace veltra::html;
  std::vector<veltra::Element> buttons;
  for (const QuickReaction& r : kQuickReactions) {
    // The handler holds the glyph as its own string, so it does not rely on the loop's entry when
    // the click comes later.
    buttons.push_back(
        div({attr("data-menu-reaction", r.code), title(std::string(r.glyph)), style(kReactionButton),
             veltra::html::on_click([c, glyph = std::string(r.glyph)] { on_menu_reaction(c, glyph); })},
            img({src(fmt::format("/assets/openmoji/{}.png", r.code)), alt(std::string(r.glyph)),
                 attr("loading", "lazy"), style(kReactionImage)})));
  }
  // The pill carries no glyph: its handler passes the message's local key to the view, which lets
  // the user choose another emoji.
  buttons.push_back(div({attr("data-menu-entry", "more"), title("More emoji"), style(kMorePill),
                         veltra::html::on_click([c] { on_menu_more_emoji(c); })},
                        "More"));
  return div({style(kReactionBar)}, std::move(buttons));
}

veltra::Element delete_row(const MessageMenuContext& c, const DeleteEntry& entry) {
  using namespace veltra::html;
  // One colour serves both the icon and the label, so the two cannot differ between the enabled
  // and greyed looks.
  const char* colour = entry.enabled ? kDeleteRed : kGreyed;
  // A greyed row stays clickable on purpose of its entry: on_menu_delete then shows the entry's
  // reason instead of deleting. The handler keeps a copy of the entry, so it acts on the state
  // that was drawn.
  return div({attr("data-menu-entry", "delete"), entry.enabled ? Attr::nothing() : attr("data-greyed", "1"),
              style(fmt::format(kDeleteRow, kSeparator, entry.enabled ? "pointer" : "not-allowed")),
              veltra::html::on_click([c, entry] { on_menu_delete(c, entry); })},
             icon_box(components::Icon::Trash, colour),
             span({style(fmt::format(kDeleteLabel, colour))}, "Delete Message"));
}

// The delete row is optional: without an entry an empty element takes its place and the other four
// rows stay as they are.
veltra::Element top_group(const MessageMenuContext& c, const MessageMenuLook& look) {
  using namespace veltra::html;
  // The same flag drives the cursor, the opacity and the handler's argument, so a gift row that
  // looks greyed also ignores the tap.
  const char* gift_cursor = look.gift_greyed ? "not-allowed" : "pointer";
  return div(
      {style(kTopGroup)},
      entry_row("reply", plain_row(), components::Icon::Reply, "Reply",
                veltra::html::on_click([c] { on_menu_reply(c); })),
      entry_row("forward", plain_row(), components::Icon::Forward, "Forward",
                veltra::html::on_click([c] { on_menu_forward(c); })),
      look.delete_entry ? delete_row(c, *look.delete_entry) : veltra::empty(),
      entry_row("who-emoted", plain_row(), components::Icon::People, "See who emoted",
                veltra::html::on_click([c] { on_menu_see_who_emoted(c); })),
      entry_row("gift",
                fmt::format(kGiftReportRow, gift_cursor, look.gift_greyed ? "0.45" : "1.0", kSeparator),
                components::Icon::Gift, "Gift Brainrot",
                veltra::html::on_click([c, greyed = look.gift_greyed] { on_menu_gift(c, greyed); })));
}

// For save, pin and report the greyed flags change only the look; they are not passed to the
// handlers. Save and pin check the message again on the tap and explain a refusal in a toast.
// Mention, report, mute and kick appear only when the look asks for them.
veltra::Element bottom_card(const MessageMenuContext& c, const MessageMenuLook& look) {
  using namespace veltra::html;
  // Shared by the save, pin and report rows; the opacity differs by row, 0.5 for a greyed save and
  // 0.45 for the other two.
  const auto cursor = [](bool greyed) { return greyed ? "not-allowed" : "pointer"; };
  return div(
      {style(kBottomCard)},
      entry_row("copy-text", plain_row(), components::Icon::Copy, "Copy Text",
                veltra::html::on_click([c] { on_menu_copy_text(c); })),
      entry_row(
          "save",
          fmt::format(kSavePinRow, cursor(look.save_greyed), kSeparator, look.save_greyed ? "0.5" : "1"),
          look.unsave ? components::Icon::BookmarkOff : components::Icon::Bookmark,
          look.unsave ? "Unsave Message" : "Save Message", veltra::html::on_click([c] { on_menu_save(c); })),
      entry_row("pin",
                fmt::format(kSavePinRow, cursor(look.pin_greyed), kSeparator, look.pin_greyed ? "0.45" : "1"),
                components::Icon::Pin, look.unpin ? "Unpin Message" : "Pin Message",
                veltra::html::on_click([c] { on_menu_pin(c); })),
      look.mention ? entry_row("mention", plain_row(), components::Icon::At, "Mention",
                               veltra::html::on_click([c] { on_menu_mention(c); }))
                   : veltra::empty(),
      look.report ? entry_row("report",
                              fmt::format(kGiftReportRow, cursor(look.report_greyed),
                                          look.report_greyed ? "0.45" : "1", kSeparator),
                              components::Icon::Flag, "Report Message",
                              veltra::html::on_click([c] { on_menu_report(c); }))
                  : veltra::empty(),
      look.mute_member ? entry_row("mute", fmt::format(kModerationRow, kSeparator), components::Icon::Mute,
                                   "Mute member", veltra::html::on_click([c] { on_menu_mute_member(c); }))
                       : veltra::empty(),
      look.kick_member
          ? entry_row("kick", fmt::format(kModerationRow, kSeparator), components::Icon::PersonRemove,
                      "Kick member", veltra::html::on_click([c] { on_menu_kick_member(c); }))
          : veltra::empty(),
      entry_row("copy-link", kLastRow, components::Icon::Link, "Copy Message Link",
                veltra::html::on_click([c] { on_menu_copy_link(c); })));
}

// Collects plain facts, so that the decision about rows needs no signals. Whatever is not filled
// in here keeps its default, for instance the message facts when the target is no longer in the
// list.
MessageMenuInputs menu_inputs(const MessageMenuContext& c) {
  MessageMenuInputs in;
  if (c.message) in.message = menu_message_facts(*c.message);
  in.is_group = c.is_group;
  in.home_or_self = c.chat_id == "home" || c.chat_id == "self";
  in.own_notes = c.chat_id == "self";
  in.le_mode = le_mode::is_le_mode_active();
  // Powers are looked up only for a group. The key is the group's id, or the chat id when the
  // props carry no group id.
  if (c.is_group) {
    in.may_delete = groups_api::self_has_power(c.group_key, kDeleteMessagesPower);
    in.may_pin = groups_api::self_has_power(c.group_key, kPinMessagesPower);
    in.may_mute = groups_api::self_has_power(c.group_key, kMuteMembersPower);
    in.may_kick = groups_api::self_has_power(c.group_key, kKickMembersPower);
  }
  // Saved and pinned states are keyed by the server id, so a message without one has neither
  // looked up. Pins also depend on the chat key, as they are kept per chat.
  if (in.message.server_id) {
    const auto id = static_cast<std::int64_t>(*in.message.server_id);
    in.saved = user_content::SAVED_MESSAGE_IDS.read().contains(id);
    in.pinned = user_content::is_message_pinned(c.view.conversation.chat_key.read(), id);
  }
  return in;
}

}  // namespace

veltra::Element message_menu(const MessageMenuProps& p, const MessageMenuState& s, bool may_post) {
  using namespace veltra::html;
  // A negative target means that the menu is closed. Testing it first spares a closed menu the
  // search through the message list.
  if (s.menu_target.read() < 0 || !may_post) return veltra::empty();
  const MessageMenuContext c = message_menu_context(p, s);
  // The look is worked out anew on each render, so a change in pins, saved messages or powers
  // shows up while the menu is open.
  const MessageMenuLook look = message_menu_look(menu_inputs(c));

  std::vector<veltra::Element> sheet;
  sheet.push_back(div({style(kHandleRow)}, div({style(kHandleBar)})));
  // A deleted message gets a single row without a click handler; the menu can then only be left
  // through the backdrop.
  if (look.deleted_only) {
    sheet.push_back(div({style(kDeletedGroup)}, div({attr("data-menu-entry", "deleted"), style(kDeletedRow)},
                                                    icon_box(components::Icon::Info, kGreyed),
                                                    span({style(kLabel)}, "Deleted message"))));
  } else {
    sheet.push_back(reaction_bar(c));
    sheet.push_back(top_group(c, look));
    sheet.push_back(bottom_card(c, look));
  }
  // The sheet holds its own place at the bottom of the window.
  return components::overlay({.name = "message-menu",
                              .look = kBackdrop,
                              .on_close = [c] { on_menu_backdrop(c); },
                              .on_press = [] { arm_message_menu(); },
                              .card_style = kSheet,
                              .backdrop_test = "message-menu-backdrop",
                              .card_test = "message-menu"},
                             std::move(sheet));
}

}  // namespace tavik::chat_view
