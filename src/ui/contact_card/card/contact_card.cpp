/*
 * Draws the profile sheet of one account. ContactCard takes the signals from the state hook, reads
 * one CardSubject out of the props and those signals, and passes them to the section builders,
 * each of which returns an Element. A section that does not apply returns veltra::empty(), so the
 * caller can list the sections without conditions. Clicks and typing go to the card's action
 * handlers or straight to the callbacks in the props, and the handlers keep copies of the state
 * and the subject as they were at that render. The dialogs are drawn from signals too: a handler
 * opens or closes one by setting a signal, not by calling a builder.
 */
#include "src/ui/contact_card/card/contact_card.h"

#include <algorithm>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "src/models/clock.h"
#include "src/models/white_space.h"
#include "src/ui/brainrot_catalog/gold_text.h"
#include "src/ui/chat_messages_api/dm_routes/dm_origin.h"
#include "src/ui/components/avatar/avatar.h"
#include "src/ui/components/icons.h"
#include "src/ui/components/overlay.h"
#include "src/ui/components/stop_propagation.h"
#include "src/ui/contact_card/card/card_look.h"
#include "src/ui/contact_card/card/contact_card_actions.h"
#include "src/ui/contact_card/card/contact_card_state.h"
#include "src/ui/contact_card/card/contact_card_styles.h"
#include "src/ui/contact_card/card/member_roles.h"
#include "src/ui/contact_card/card/mutual_connections.h"
#include "src/ui/contact_card/card_rows/contact_info_row.h"
#include "src/ui/contact_card/card_rows/friend_tags.h"
#include "src/ui/contact_card/friend_state/friend_tags.h"
#include "src/ui/contact_card/friend_state/tag_palette.h"
#include "src/ui/groups_api/group_display.h"
#include "src/ui/groups_api/group_lists.h"
#include "src/ui/presence_api/presence_text.h"
#include "src/ui/state/device_time/time_texts.h"
#include "veltra/vdom/hooks.h"
#include "veltra/vdom/html.h"
#include "veltra/vdom/url_check.h"

namespace tavik::contact_card {

namespace {

using namespace veltra::html;
using veltra::Element;

// The presence the lookup found; unknown until it lands.
bool shows_online(const ContactCardState& s) {
  const auto& found = s.presence.read();
  // Both the outer and the inner value must be set before online() may be called. With either one
  // unset the dot takes the offline colour, while the status row in info_card says "Unknown".
  return found && *found && (*found)->online();
}

// A dialog over the card: its backdrop closes it.
Element dialog(veltra::Callback<> on_close, Element panel) {
  return components::overlay({.name = "contact-card-dialog",
                              .look = kDialogLook,
                              .on_close = [on_close] { on_close(); },
                              .card_style = std::string(kPanel)},
                             {std::move(panel)});
}

// Replaces the whole sheet for a deleted account, so no section that relies on a live profile is
// drawn. It keeps the screen id, the data-context attribute and the back button's id of the normal
// sheet, and going back is the one action left.
Element deleted_view(const ContactCardProps& p) {
  // The style texts are joined as they are, so kRoundButton has to end with a semicolon. The
  // position added after it wins over an earlier one in the same style, which puts the button in
  // the normal flow, as there is no banner here to lie on.
  return div(
      {id("screen-contact-card"), attr("data-context", p.context_label), style(kSheet)},
      div({style("padding: 12px;")},
          div({id("contact-card-back"),
               style(std::string(kRoundButton) + "position: static; background: rgba(255,255,255,0.08);"),
               on_click([close = p.on_close] { close(); }),
               dangerous_inner_html(
                   components::icon(components::Icon::ChevronLeft, {.size = 20, .color = "#FFFFFF"}))})),
      div({style("flex: 1; display: flex; flex-direction: column; align-items: center; justify-content: "
                 "center; gap: 12px; padding: 24px; text-align: center;")},
          div({style("width: 84px; height: 84px; border-radius: 50%; background: #2B2D31;")}),
          div({style("font-size: 18px; font-weight: 800;")}, "This account has been deleted"),
          div({style("font-size: 14px; color: #B5BAC1;")},
              "This account no longer exists. Its profile and details have been removed.")));
}

// The menu item's label, its colour and the branch taken in block_or_unblock all come from the
// same captured who.blocked, so a click does what the item said when it was drawn. The propagation
// handler keeps a click inside the menu from reaching the elements around it.
Element more_menu(const ContactCardState& s, const CardSubject& who) {
  if (!s.menu_open.read() || who.self) return veltra::empty();
  return div(
      {id("contact-card-menu"), style(kMenu), components::stop_propagation_handler()},
      div({id("contact-card-report"), style(kMenuItem), on_click([s, who] { report_account(s, who); })},
          "Report Profile"),
      div({id("contact-card-block"), style(std::string(kMenuItem) + (who.blocked ? "color: #4DCA56;" : "")),
           on_click([s, who] { block_or_unblock(s, who); })},
          who.blocked ? "Unblock" : "Block"));
}

// The menu is built inside the banner, next to the button that toggles it. On the own card both
// are missing: the button is left out here, and more_menu checks who.self again for itself.
Element banner(const ContactCardProps& p, const ContactCardState& s, const CardSubject& who) {
  return div({style(kBanner)},
             div({id("contact-card-back"), style(std::string(kRoundButton) + "left: 12px;"),
                  on_click([close = p.on_close] { close(); }),
                  dangerous_inner_html(
                      components::icon(components::Icon::ChevronLeft, {.size = 20, .color = "#FFFFFF"}))}),
             who.self ? veltra::empty()
                      : div({id("contact-card-more"), style(std::string(kRoundButton) + "right: 12px;"),
                             on_click([s] { toggle_menu(s); }),
                             dangerous_inner_html(components::icon(components::Icon::More,
                                                                   {.size = 20, .color = "#FFFFFF"}))}),
             more_menu(s, who));
}

// The presence dot is placed absolutely, 2px from the right and bottom edges, and so is measured
// from the nearest positioned ancestor. kAvatarFrame has to be that ancestor, or the dot leaves
// the avatar's corner.
Element identity_row(const ContactCardState& s, const CardSubject& who) {
  return div(
      {style(kIdentity)},
      div({style(kAvatarFrame)},
          veltra::component(components::Avatar, {.name = who.name, .account_id = who.aid, .size = 96}),
          div({id("contact-card-presence"),
               style(fmt::format("position: absolute; right: 2px; bottom: 2px; width: 22px; height: 22px; "
                                 "border-radius: 50%; border: 3px solid #000; background: {};",
                                 shows_online(s) ? kOnline : kOffline))})));
}

// The button's text comes from relationship_label and its effect from relationship_step, which
// press_relationship applies to the same captured who.rel. The two functions must therefore keep
// the same order of precedence. The Message handler copies the props as well, because it needs
// their open_chat callback.
Element action_row(const ContactCardProps& p, const ContactCardState& s, const CardSubject& who) {
  if (who.self) return veltra::empty();
  return div({style(kActions)},
             div({id("contact-card-relationship"), style(kActionButton),
                  on_click([s, who] { press_relationship(s, who); })},
                 std::string(relationship_label(who.rel))),
             div({id("contact-card-message"), style(kActionButton),
                  on_click([p, who] { open_direct_chat(p, who); })},
                 "Message"));
}

// Fills the rows from three sources that may each be absent: the found profile, the direct chat's
// genesis data and the presence. Each value is settled before the tree is built, so a missing
// source leads to a fallback text or an empty value, never to a read through an unset pointer or
// optional.
Element info_card(const ContactCardState& s, const CardSubject& who) {
  const auto& found = who.found;
  const std::string username = found && found->has_username() ? found->username() : std::string();
  const std::string bio = found && found->has_bio() ? models::trimmed(found->bio()) : std::string();
  // A country made only of white space counts as not given, hence the trim before the emptiness
  // test as well as on the shown value.
  const std::string country = found && found->has_country() && !models::trimmed(found->country()).empty()
                                  ? models::trimmed(found->country())
                                  : "Not shared";
  std::string phone;
  // The phone needs more than the email below: besides the genesis data there must be a direct
  // chat whose origin matches. If one of the three conditions fails, phone stays empty and the row
  // shows the text of private_field_text instead.
  if (who.genesis && who.dm_chat && api::dm_origin_matches(*who.dm_chat))
    phone = phone_row_text(who.genesis->peer_phone(), who.genesis->peer_country());
  // An email of only white space trims to an empty string and so gets the same fallback as a
  // missing one.
  const std::string email = who.genesis ? models::trimmed(who.genesis->peer_email()) : std::string();
  const auto& presence = s.presence.read();
  // presence_text is given whole seconds, so the millisecond clock is divided by 1000: 5999 ms
  // becomes 5.
  const std::string status =
      presence && *presence ? presence::presence_text(**presence, models::now_unix_ms() / 1000) : "Unknown";
  const bool online = shows_online(s);
  // The username row gets the opener's handle as well as the profile's username, because
  // username_row_text falls back to the handle when the username is blank. Phone and email choose
  // their fallback by who.self, since the own card words a hidden field differently.
  return div(
      {id("contact-card-info"), style(kCard)},
      contact_info_row(components::icon(components::Icon::Circle, {.size = 20, .round = false}), "USERNAME",
                       username_row_text(username, who.handle)),
      contact_info_row(components::icon(components::Icon::Circle, {.size = 20, .round = false}),
                       "Display Name", who.name),
      contact_info_row(components::icon(components::Icon::Circle, {.size = 20, .round = false}), "Bio", bio),
      contact_info_row(components::icon(components::Icon::Circle, {.size = 20, .round = false}), "Country",
                       country),
      contact_info_row(
          components::icon(components::Icon::Circle, {.size = 20, .round = false}), "Phone",
          phone.empty() ? std::string(private_field_text(PrivateField::Phone, who.self)) : phone),
      contact_info_row(
          components::icon(components::Icon::Circle, {.size = 20, .round = false}), "Email",
          email.empty() ? std::string(private_field_text(PrivateField::Email, who.self)) : email),
      contact_info_row(
          components::icon(components::Icon::Dot, {.size = 20, .color = online ? kOnline : kOffline}),
          "Status", status));
}

// The pills follow the palette's order and not the order in which tags were added, so toggling one
// does not move the others. A tag the friend carries that is not in the palette gets no pill.
Element status_chips(const CardSubject& who) {
  // This branch uses the same element id as the row of pills, so the pencil's script in
  // point_at_status_tags finds a target whether or not the account is a friend.
  if (!who.rel.friend_)
    return div({id("friend-status-chips"), style("font-size: 14px; color: #B5BAC1;")}, "Not friends yet");
  const std::set<std::string> carried = friend_state::friend_tags_for(who.aid, true);
  std::vector<Element> pills;
  for (const auto& preset : friend_tag_palette()) {
    // The click handler runs long after this loop has ended, so it captures this owned string and
    // not the palette entry.
    const std::string tag(preset.tag);
    const bool on = carried.contains(tag);
    pills.push_back(div({id("friend-tag-" + tag),
                         style(fmt::format("flex: 1; text-align: center; padding: 6px 0; font-size: 10px; "
                                           "font-weight: 700; cursor: pointer; background: {}; color: {};",
                                           on ? preset.colour : "transparent", on ? "#FFFFFF" : "#B5BAC1")),
                         on_click([aid = who.aid, tag] { toggle_status_tag(aid, tag); })},
                        tag));
  }
  return div({id("friend-status-chips"),
              style("display: flex; width: 100%; border-radius: 999px; border: 1px solid #3F4147; overflow: "
                    "hidden;")},
             std::move(pills));
}

// The pencil opens no editor. It scrolls to the pills and makes them flash, because the pills
// themselves are what the user clicks to change a tag.
Element status_card(const CardSubject& who) {
  if (who.self) return veltra::empty();
  return div(
      {style(kCard)},
      div({style("display: flex; justify-content: space-between; align-items: center;")},
          div({style(kCaption)}, "Friend Status"),
          div({id("friend-status-pencil"), attr("title", "Change friend status"),
               style("cursor: pointer; color: #B5BAC1;"), on_click([] { point_at_status_tags(); }),
               dangerous_inner_html(components::icon(components::Icon::Pen, {.size = 18, .round = false}))})),
      status_chips(who));
}

// Shows either the editor or the stored text, chosen by note_editing. The editor works on
// note_edit and the reading view on note_shown, so an unfinished draft never appears as the saved
// note.
Element note_body(const ContactCardState& s, const CardSubject& who) {
  if (s.note_editing.read()) {
    // The text area takes its value from note_edit, and each input event writes the new text back
    // through type_note. Without that write, the signal and what the user sees would drift apart,
    // and save_note, which reads the signal, would store the old text.
    return div(
        {},
        textarea({id("contact-note-input"), placeholder("Write a private note about this contact..."),
                  value(s.note_edit.read()), style(std::string(kField) + "min-height: 80px;"),
                  on_input([s](veltra::FormData& e) { type_note(s, e.value); })}),
        div({style("display: flex; gap: 10px; justify-content: flex-end; margin-top: 8px;")},
            div({id("contact-note-cancel"), style("cursor: pointer; padding: 6px 12px;"),
                 on_click([s] { cancel_note(s); })},
                "Cancel"),
            div({id("contact-note-save"), style("cursor: pointer; padding: 6px 12px; font-weight: 700;"),
                 on_click([s, who] { save_note(s, who); })},
                "Save")));
  }
  if (s.note_shown.read().empty())
    return div({id("contact-note-text"), style(kItalic)}, "No note yet. Tap the pencil to add one.");
  // With pre-wrap the line breaks typed into the text area survive here; normal HTML white space
  // rules would fold them into single spaces.
  return div({id("contact-note-text"), style("white-space: pre-wrap; font-size: 14px;")},
             s.note_shown.read());
}

// The note's card has no check on who.self or on friendship, so a note can be kept about any
// account the sheet shows.
Element note_card(const ContactCardState& s, const CardSubject& who) {
  return div(
      {style(kCard)},
      div({style("display: flex; justify-content: space-between; align-items: center;")},
          div({style(kCaption)}, "Note (only visible to you)"),
          div({id("contact-note-pencil"), style("cursor: pointer; color: #B5BAC1;"),
               on_click([s] { edit_note(s); }),
               dangerous_inner_html(components::icon(components::Icon::Pen, {.size = 18, .round = false}))})),
      note_body(s, who));
}

Element mutual_group_row(const ContactCardProps& p, const MutualGroupRow& group,
                         const groups_api::GroupTextMap& photos) {
  auto photo = photos.find(group.group_id);
  // A photo address reaches the img element only after is_allowed_url accepts it. A group with no
  // photo and one with a refused address both get the same placeholder icon, at the same 32px
  // size, so the rows stay aligned.
  Element picture =
      photo != photos.end() && veltra::is_allowed_url(photo->second)
          ? img({src(photo->second),
                 style("width: 32px; height: 32px; border-radius: 8px; object-fit: cover;")})
          : div({style("width: 32px; height: 32px; border-radius: 8px; background: #2B2D31; display: flex; "
                       "align-items: center; justify-content: center;"),
                 dangerous_inner_html(
                     components::icon(components::Icon::People, {.size = 18, .round = false}))});
  // The handler copies the callback and the group id, because group refers into the list being
  // drawn and may be gone by the time of the click. The min-width of 0 on the name lets the flex
  // item shrink below its text width, which the ellipsis needs to take effect.
  return div({key(group.group_id), attr("data-group-id", group.group_id),
              style("display: flex; align-items: center; gap: 10px; padding: 6px 0; cursor: pointer;"),
              on_click([open_group = p.open_group, gid = group.group_id] { open_group(gid); })},
             std::move(picture),
             div({class_("tc-nowrap-ellipsis"), style("flex: 1; min-width: 0;")}, group.name),
             div({style("color: #B5BAC1;")}, "\u203A"));
}

// The photo map is read once here and passed to each row by reference. The friend count is left
// out on the own card, while the groups part is drawn for either kind of card.
Element mutual_card(const ContactCardProps& p, const ContactCardState& s, const CardSubject& who) {
  const auto& photos = groups_api::GROUP_PHOTOS.read();
  const auto& groups = s.mutual_groups.read();
  std::vector<Element> group_rows;
  // A list that is not set yet and a list that is empty both leave group_rows empty, so both read
  // "No mutual groups" below.
  if (groups) {
    for (const MutualGroupRow& group : *groups) group_rows.push_back(mutual_group_row(p, group, photos));
  }
  return div({id("contact-card-mutuals"), style(kCard)}, div({style(kCaption)}, "Mutual Friends"),
             who.self ? veltra::empty()
                      : div({id("contact-card-mutual-count"), style("font-size: 14px;")},
                            mutual_count_text(s.mutual_count.read())),
             div({style("height: 1px; background: #2B2D31; margin: 14px 0;")}),
             div({style(kCaption)}, "Mutual Groups"),
             group_rows.empty() ? div({style(kItalic)}, "No mutual groups") : div({}, std::move(group_rows)));
}

// An image address refused by is_allowed_url only drops the picture; the name and the hourly gold
// stay. The card's id serves as the key, so it has to be unique among the tiles of a page.
Element collection_tile(const CollectionCard& card) {
  return div(
      {key(std::to_string(card.id)), class_("contact-card-tile"),
       style("background: #2B2D31; border-radius: 10px; padding: 8px; text-align: center; font-size: 11px;")},
      veltra::is_allowed_url(card.image_url)
          ? img({src(card.image_url), style("width: 44px; height: 44px; object-fit: contain;")})
          : veltra::empty(),
      div({class_("tc-nowrap-ellipsis")}, card.name),
      div({style("color: #FFD60A;")}, brainrot_catalog::format_gold_amount(card.gold_per_hour) + "/hr"));
}

// Takes the page already clamped by collection_card, not the raw signal. With shown 0 of 3 pages,
// First and Prev are dimmed, Next leads to 1 and Last to 2.
Element collection_pager(const ContactCardState& s, std::size_t shown, std::size_t pages) {
  // A single page needs no pager. The early return also covers zero pages, where pages - 1 below
  // would wrap around to a huge number.
  if (pages <= 1) return veltra::empty();
  auto pager_button = [s](const char* dom_id, const char* label, bool can, std::size_t to) {
    return div({id(dom_id),
                style(can ? "cursor: pointer; padding: 4px 6px;"
                          : "cursor: not-allowed; opacity: 0.35; padding: 4px 6px;"),
                on_click([s, can, to] {
                  // A div has no disabled state, so a dimmed button still receives clicks and the
                  // check has to be made here. The style alone changes only the look.
                  if (can) show_collection_page(s, to);
                })},
               label);
  };
  // Pages count from zero in the state and from one in the text, so shown 1 of 3 reads "Page 2 of
  // 3". The target of Prev is computed even when the button is dimmed, hence the fallback to 0:
  // shown - 1 would wrap around on the first page.
  return div({style("display: flex; justify-content: space-between; align-items: center; font-size: 12px; "
                    "margin-top: 8px;")},
             pager_button("collection-first", "\u00AB First", shown > 0, 0),
             pager_button("collection-prev", "\u2190 Prev", shown > 0, shown > 0 ? shown - 1 : 0),
             div({id("collection-page")}, fmt::format("Page {} of {}", shown + 1, pages)),
             pager_button("collection-next", "Next \u2192", shown + 1 < pages, shown + 1),
             pager_button("collection-last", "Last \u00BB", shown + 1 < pages, pages - 1));
}

// The totals cover the whole collection, while the tiles cover one page, so paging does not change
// the income or the net worth.
Element collection_card(const ContactCardState& s) {
  // Until the collection is set, an empty list stands in for it, and the card is drawn with no
  // tiles and no pager.
  const std::vector<CollectionCard> cards =
      s.collection.read() ? *s.collection.read() : std::vector<CollectionCard>();
  // The totals are kept in 128 bits and need format_gold_amount_wide, unlike the amount of a
  // single card, which goes through format_gold_amount in collection_tile.
  const unsigned __int128 income = hourly_income(cards);
  const unsigned __int128 worth = net_worth(income, device_time::current_hour_window().hours_since_start);
  const std::size_t pages = collection_page_count(cards.size());
  // The stored page can lie past the end once the collection has shrunk: page 3 of 2 pages is
  // shown as 1. Only the local value is corrected; the signal keeps its number until a pager
  // button sets it.
  const std::size_t shown = shown_collection_page(s.page.read(), pages);
  std::vector<Element> tiles;
  for (const CollectionCard& card : collection_page(cards, shown)) tiles.push_back(collection_tile(card));
  // The minimum height keeps the grid from collapsing on a last page with few tiles, so the pager
  // does not jump under the pointer. Aligning the content to the start packs those few rows at the
  // top instead of stretching them over the free space.
  return div(
      {id("contact-card-collection"), style(kCard)},
      div({style("display: flex; justify-content: space-between;")},
          div({style(kCaption)}, "Cards Collection"),
          div({style("text-align: right; font-size: 12px;")},
              div({id("collection-net-worth")},
                  "Net Worth: " + brainrot_catalog::format_gold_amount_wide(worth)),
              div({id("collection-income")}, brainrot_catalog::format_gold_amount_wide(income) + "/hour"))),
      div({style("display: grid; grid-template-columns: repeat(3, 1fr); gap: 8px; min-height: 310px; "
                 "align-content: start;")},
          std::move(tiles)),
      collection_pager(s, shown, pages));
}

// Roles belong to a membership, so a card opened without a group has no such row. The click only
// sets the signal that roles_modal looks at.
Element roles_row(const ContactCardState& s, const CardSubject& who, const std::string& group_name) {
  if (who.group_id.empty()) return veltra::empty();
  return member_roles_row(group_name, [s] { open_roles(s); });
}

Element roles_modal(const ContactCardState& s, const CardSubject& who, const std::string& group_name) {
  // The group is tested first, so even a set roles_open signal shows nothing on a card without a
  // group.
  if (who.group_id.empty() || !s.roles_open.read()) return veltra::empty();
  return member_roles_modal(who.aid, who.name, who.group_id, group_name, [s] { close_roles(s); });
}

// One dialog serves both removals. confirm_kind is its open flag and its mode at once: empty means
// closed, "cancel" withdraws a request, and any other text is treated as deleting a friend.
// press_relationship sets it and keep_friendship empties it.
Element confirm_dialog(const ContactCardState& s, const CardSubject& who) {
  if (s.confirm_kind.read().empty()) return veltra::empty();
  const bool cancel = s.confirm_kind.read() == "cancel";
  // This decides only the look and the data-active mark of the last button. The button's handler
  // is attached either way, and confirm_removal tests the typed word again before it does
  // anything.
  const bool ready = confirm_word_typed(s.confirm_typed.read());
  // A click on the backdrop does the same as Keep, so leaving the dialog in either way also clears
  // the typed word.
  return dialog(
      [s] { keep_friendship(s); },
      div({id("contact-confirm-dialog")},
          div({style("font-size: 17px; font-weight: 800;")},
              cancel ? "Cancel friend request?" : "Delete friend?"),
          div({style("font-size: 14px; color: #B5BAC1; margin: 8px 0;")},
              cancel
                  ? fmt::format("This cancels your pending request to {}. They won't be notified.", who.name)
                  : fmt::format("This removes {} from your friend list. The friend status is gone.",
                                who.name)),
          div({style("font-size: 13px; margin-bottom: 8px;")}, "Type ",
              span({style("color: #FFD60A; font-weight: 700;")}, "confirm"), " to proceed."),
          input({id("contact-confirm-input"), placeholder("confirm"), value(s.confirm_typed.read()),
                 style(kField), on_input([s](veltra::FormData& e) { type_confirm_word(s, e.value); })}),
          div({style("display: flex; gap: 10px;")},
              div({id("contact-confirm-keep"), style(std::string(kButtonActive) + "flex: 1;"),
                   on_click([s] { keep_friendship(s); })},
                  "Keep"),
              div({id("contact-confirm-go"), attr("data-active", ready ? "true" : "false"),
                   style(std::string(ready ? kButtonActive : kButtonIdle) + "flex: 1;"),
                   on_click([s, who] { confirm_removal(s, who); })},
                  cancel ? "Cancel request" : "Delete friend"))));
}

// A chosen chip is filled with its preset's colour, and its text is white except on #FFD60A, where
// dark text stays readable. The match is on the exact string, so the same yellow spelt in lower
// case in the palette would get white text.
Element tag_chip(const ContactCardState& s, const friend_state::FriendTagColour& preset, bool on) {
  const std::string tag(preset.tag);
  return div(
      {id("addfriend-tag-" + tag),
       style(fmt::format("padding: 8px 18px; border-radius: 20px; border: 1px solid {0}; cursor: pointer; "
                         "font-size: 13px; background: {1}; color: {2};",
                         preset.colour, on ? preset.colour : "transparent",
                         on ? (preset.colour == "#FFD60A" ? "#1C1C1E" : "#FFFFFF") : "#DBDEE1")),
       on_click([s, tag] { toggle_tag_choice(s, tag); })},
      tag);
}

// Serves both sending and accepting a request; tag_accept picks the texts here and the branch in
// send_tag_choice. Ticking a chip changes only the local choice in s.tags, and nothing is sent
// until the last button is pressed.
Element tag_dialog(const ContactCardProps& p, const ContactCardState& s, const CardSubject& who) {
  if (!s.tag_open.read()) return veltra::empty();
  const bool accept = s.tag_accept.read();
  const std::vector<std::string>& selected = s.tags.read();
  std::vector<Element> chips;
  // The chips come from the palette and are then looked up in the choice. A pre-selected tag
  // outside the palette has no chip to untick, yet it still counts towards the required one.
  for (const auto& preset : friend_tag_palette())
    chips.push_back(
        tag_chip(s, preset, std::ranges::find(selected, std::string(preset.tag)) != selected.end()));
  // An empty choice dims the button and adds the hint below it. The click handler stays attached,
  // and send_tag_choice returns early on an empty choice.
  const bool ready = !selected.empty();
  return dialog(
      [s] { close_tag_dialog(s); },
      div({id("contact-tag-dialog")},
          div({style("font-size: 17px; font-weight: 800;")},
              accept ? "Accept friend request" : "Add as friend"),
          div({style("font-size: 14px; color: #B5BAC1; margin: 8px 0;")},
              accept ? "These tags were pre-selected by the sender. Untick to drop them or pick your own "
                       "\u2014 at "
                       "least one tag is required before you can accept."
                     : "Select one or more tags for this friend. At least one tag is required."),
          div({style("display: flex; flex-wrap: wrap; gap: 8px; justify-content: center;")},
              std::move(chips)),
          div({id("contact-tag-go"), attr("data-active", ready ? "true" : "false"),
               style(ready ? kButtonActive : kButtonIdle),
               on_click([s, p, who] { send_tag_choice(s, p, who); })},
              accept ? "Accept Friend Request" : "Send Request"),
          ready ? veltra::empty()
                : div({style("font-size: 12px; color: #949BA4; margin-top: 6px; text-align: center;")},
                      accept ? "Choose at least one tag before accepting."
                             : "Choose at least one tag before continuing.")));
}

}  // namespace

// Both hooks run before the return for a deleted account, so each render calls them in the same
// order, whichever view it ends in.
Element ContactCard(const ContactCardProps& p) {
  const ContactCardState s = use_contact_card_state(p);
  // While the roles sheet shows, the member's roles and powers are asked for.
  veltra::use_effect(
      [roles_open = s.roles_open, resolved_id = s.resolved_id, group_id = models::trimmed(p.group_id)] {
        // resolved_id is read here and not captured as text, so the request uses the id known when
        // the effect runs, which matters on a card opened with only a handle. The group id is
        // trimmed, so stray spaces do not reach the request.
        if (roles_open.read()) request_member_roles(group_id, resolved_id.read());
      });

  // The subject is read once per render and shared, so the sections and their handlers agree on
  // the same name, relationship and block state.
  const CardSubject who = read_card_subject(p, s);
  if (who.found && who.found->is_deleted()) return deleted_view(p);
  // The display name is looked up only when there is a group; otherwise it stays empty, and both
  // roles builders return before using it.
  const std::string group_name =
      who.group_id.empty() ? std::string() : groups_api::lookup_group_display(who.group_id).name;
  // The dialogs are siblings of the scrolling div and not its children, so they do not move with
  // its content. The spacer after the collection adds 32px to the device's bottom inset, or to 0px
  // where that variable is not set, so the last card can scroll clear of the edge.
  return div(
      {id("screen-contact-card"), attr("data-context", p.context_label), style(kSheet)},
      div({style(kScroll)}, banner(p, s, who), identity_row(s, who),
          div({id("contact-card-name"), style(kName)}, who.name), action_row(p, s, who), info_card(s, who),
          status_card(who), note_card(s, who), mutual_card(p, s, who), roles_row(s, who, group_name),
          collection_card(s), div({style("height: calc(32px + var(--safe-area-bottom, 0px));")})),
      confirm_dialog(s, who), tag_dialog(p, s, who), roles_modal(s, who, group_name));
}

}  // namespace tavik::contact_card
