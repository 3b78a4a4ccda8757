/*
 * Builds the dialog's element tree from the Home menu's state and turns taps and typing back into
 * writes to that state. A render reads the query, dial index and stored search answer, lets
 * add_friend_search classify the query and derive the rows, and then lays out the card: title,
 * hint, input row, error, results or empty box, Cancel. Nothing derived is stored, so the handlers
 * just set state values and the next render works the rest out again. Handlers run after the
 * render that made them, so they capture state and callbacks by value.
 */
#include "src/ui/chat_view/home_menu/add_friend_dialog.h"

#include <fmt/format.h>

#include <optional>
#include <utility>
#include <vector>

#include "src/ui/chat_list/chat_list_stores/home_country.h"
#include "src/ui/chat_view/home_menu/add_friend_search.h"
#include "src/ui/chat_view/home_menu/new_chat_actions.h"
#include "src/ui/chat_view/home_menu/user_search_task.h"
#include "src/ui/components/avatar/avatar.h"
#include "src/ui/components/overlay.h"
#include "src/ui/components/palette.h"
#include "src/ui/components/stop_propagation.h"
#include "src/ui/onboarding/country_table/phone_rules.h"
#include "src/ui/profile/own_profile.h"
#include "src/ui/state/identity/identity.h"
#include "src/ui/state/ui_flags/ui_flags.h"
#include "veltra/vdom/html.h"

namespace tavik::chat_view::home_menu {

namespace {

using palette::kBgPrimary;
using palette::kBgSecondary;
using palette::kInputBg;
using palette::kSeparator;
using palette::kTextPrimary;
using palette::kTextSecondary;

constexpr components::OverlayLook kAddFriendLook{
    .z_index = 9999, .backdrop = "rgba(0,0,0,0.55)", .padding = "24px"};
// In these style templates each {} is filled by fmt::format in order, mostly with palette colours.
// They are constexpr so that fmt can check them at compile time in C++20. A missing argument is an
// error there, but a surplus one is silently ignored, so count the placeholders when you change a
// string. The strings without {} are passed to style() as they stand.
constexpr const char* kCard =
    "max-width: 360px; width: 100%; background: {}; border-radius: 14px; padding: 20px; box-shadow: 0 10px "
    "30px rgba(0,0,0,0.5);";
constexpr const char* kTitle = "font-size: 17px; font-weight: 800; color: {}; margin-bottom: 6px;";
constexpr const char* kHint = "font-size: 13px; color: {}; line-height: 1.4; margin-bottom: 14px;";
constexpr const char* kHintText =
    "Type a name, @username, or phone number. Matching contacts appear below \u2014 tap one to open the "
    "chat.";
constexpr const char* kInputRow =
    "display: flex; align-items: center; gap: 8px; padding: 6px 10px; border-radius: 10px; background: {}; "
    "border: 1px solid {};";
// The relative position makes this block the anchor of the absolutely placed list panel, whose top
// is 100% of this block plus 6px. Without it the panel would be placed against some outer element.
constexpr const char* kDialBlock = "position: relative; flex-shrink: 0;";
constexpr const char* kDialButton =
    "display: flex; align-items: center; gap: 4px; padding: 4px 8px; border-radius: 6px; background: {}; "
    "font-size: 13px; font-weight: 700; color: {}; cursor: pointer; user-select: none;";
constexpr const char* kDialFlag = "font-size: 16px; line-height: 1;";
constexpr const char* kDialCaret = "font-size: 10px; margin-left: 2px; opacity: 0.7;";
// The catcher lies one z-index step below the list panel (199 under 200). A click beside the list
// therefore lands on the catcher, while the list itself stays clickable; keep the two numbers in
// this order.
constexpr const char* kCatcher = "position: fixed; inset: 0; z-index: 199;";
constexpr const char* kListPanel =
    "position: absolute; top: calc(100% + 6px); left: 0; z-index: 200; background: {}; border: 1px solid {}; "
    "border-radius: 10px; padding: 4px; box-shadow: 0 6px 24px rgba(0,0,0,0.35); min-width: 240px; "
    "max-height: 320px; overflow-y: auto;";
// An input has an intrinsic minimum width in a flex row; min-width: 0 lets it shrink beside the
// dial button instead of overflowing the card.
constexpr const char* kSearchInput =
    "flex: 1; min-width: 0; padding: 8px 4px; background: transparent; color: {}; font-size: 15px; border: "
    "none; outline: none;";
// Sticky at top 0 keeps the search field in sight while the countries scroll under it. With
// border-box, the 100% width includes padding and border, so the field does not stick out of the
// panel.
constexpr const char* kPickerSearch =
    "position: sticky; top: 0; box-sizing: border-box; width: 100%; margin-bottom: 6px; padding: 8px 10px; "
    "border-radius: 8px; background: {}; color: {}; border: 1px solid {}; outline: none; font-size: 13px;";
constexpr const char* kCountryRow =
    "display: flex; align-items: center; gap: 8px; padding: 8px 10px; cursor: pointer; border-radius: 6px; "
    "color: {}; background: {};";
constexpr const char* kCountryFlag = "font-size: 18px;";
constexpr const char* kCountryCode = "font-size: 13px; font-weight: 700; min-width: 50px;";
constexpr const char* kCountryName = "font-size: 13px; color: {}; flex: 1;";
constexpr const char* kHomeBadge =
    "font-size: 9px; font-weight: 800; text-transform: uppercase; letter-spacing: 0.4px; padding: 1px 6px; "
    "border-radius: 6px; background: #3F4147; color: #DBDEE1; border: 1px solid #4E5058;";
constexpr const char* kNoMatch = "padding: 10px; font-size: 12px; color: {};";
constexpr const char* kError = "font-size: 12px; color: #FF6B6B; margin-top: 8px;";
constexpr const char* kResults =
    "margin-top: 10px; max-height: 280px; overflow-y: auto; background: {}; border-radius: 10px; padding: "
    "4px;";
constexpr const char* kRow =
    "display: flex; align-items: center; gap: 10px; padding: 10px 8px; cursor: pointer; border-radius: 8px; "
    "text-align: left;";
constexpr const char* kRowColumn = "flex: 1; min-width: 0;";
constexpr const char* kNameLine = "display: flex; align-items: center; gap: 6px;";
constexpr const char* kName = "font-size: 14px; font-weight: 600; color: {};";
constexpr const char* kYouBadge =
    "font-size: 10px; font-weight: 700; text-transform: uppercase; letter-spacing: 0.4px; padding: 1px 6px; "
    "border-radius: 6px; background: #3F4147; color: #DBDEE1; border: 1px solid #4E5058;";
constexpr const char* kDetail = "font-size: 12px; color: {};";
constexpr const char* kThird = "font-size: 11px; color: {}; margin-top: 2px;";
constexpr const char* kEmpty =
    "margin-top: 10px; padding: 12px; border-radius: 10px; background: {}; font-size: 13px; color: {}; "
    "text-align: center;";
constexpr const char* kButtons = "display: flex; gap: 8px; margin-top: 14px;";
constexpr const char* kCancel =
    "flex: 1; text-align: center; padding: 10px; border-radius: 10px; font-size: 14px; font-weight: 600; "
    "cursor: pointer; background: {}; color: {}; border: 1px solid {};";
constexpr std::uint32_t kAvatarSize = 36;

// Returns the click catcher and the panel as siblings, so a click in the panel does not pass
// through the catcher. `selected` must already be a valid table index, which the caller ensures;
// `home` may be empty or out of range, and then no row gets the "You" badge.
veltra::Element dial_list(const HomeMenuState& s, std::uint32_t selected, std::optional<std::uint32_t> home) {
  using namespace veltra::html;
  const std::string picker_query = s.dial_picker_query.read();
  std::vector<veltra::Element> rows;
  rows.push_back(input({attr("data-app-test", "add-friend-dial-search"), type("text"),
                        placeholder("Search country or code"), value(picker_query),
                        style(fmt::format(kPickerSearch, kInputBg, kTextPrimary, kSeparator)),
                        on_input([s](veltra::FormData& e) { s.dial_picker_query.set(e.value); })}));
  // The result holds table indexes, not positions in the list. dial_picker_rows yields just
  // indexes below kCountryCount, which is why the table is read below without a check.
  const std::vector<std::uint32_t> shown = dial_picker_rows(picker_query, home);
  for (const std::uint32_t index : shown) {
    const onboarding::CountryRow& row = onboarding::COUNTRY_TABLE[index];
    // Key and click handler both carry the table index. A country thus keeps its key while
    // filtering moves it up or down, and a tap picks the right row whatever its position.
    rows.push_back(
        div({key(fmt::format("home-country-{}", index)), attr("data-app-test", "add-friend-country"),
             style(fmt::format(kCountryRow, kTextPrimary, index == selected ? kInputBg : "transparent")),
             on_click([s, index] { on_dial_row_pick(s, index); })},
            span({style(kCountryFlag)}, std::string(row.flag)),
            span({style(kCountryCode)}, std::string(row.dial_code)),
            span({style(fmt::format(kCountryName, kTextSecondary))}, std::string(row.name)),
            home && *home == index ? span({style(kHomeBadge)}, "You") : veltra::empty()));
  }
  // The notice is added after the search field, which stays in the panel so that the user can
  // correct the text.
  if (shown.empty())
    rows.push_back(div({style(fmt::format(kNoMatch, kTextSecondary))}, std::string(kDialNoMatchText)));
  // Clicking the catcher just lowers the open flag and leaves the picker query in place, whereas
  // picking a country also clears it.
  return veltra::fragment(
      {div({attr("data-app-test", "add-friend-dial-catcher"), style(kCatcher),
            on_click([open = s.dial_picker_open] { open.set(false); })}),
       div({attr("data-app-test", "add-friend-dial-list"),
            style(fmt::format(kListPanel, kBgPrimary, kSeparator)), components::stop_propagation_handler()},
           std::move(rows))});
}

// Lays out one result: avatar, name line, detail lines and an optional third line. The texts
// depend on the query kind, so `kind` must come from the same query that produced the rows.
veltra::Element result_row(const AddFriendDialogProps& p, std::size_t index, const FoundRow& row,
                           QueryKind kind) {
  using namespace veltra::html;
  // This can be empty when no chat id can be built for the account. The row is still listed then,
  // and the empty value is handed on to the tap handler.
  const std::optional<FoundChat> chat = found_row_chat(row, kind);
  std::vector<veltra::Element> column;
  column.push_back(div({style(kNameLine)},
                       span({style(fmt::format(kName, kTextPrimary))}, found_row_name(row, kind)),
                       row.own ? span({style(kYouBadge)}, "You") : veltra::empty()));
  // The loop keeps the returned temporary vector alive until it ends, so its strings can be moved
  // out instead of copied.
  for (std::string& line : found_row_details(row, kind))
    column.push_back(div({style(fmt::format(kDetail, kTextSecondary))}, std::move(line)));
  // For the own row this is the notepad hint in the secondary colour; for others it is the
  // mutual-friend count in the accent colour, and it is missing when the count is 0.
  if (std::optional<std::string> third = found_row_third_line(row)) {
    column.push_back(
        div({style(fmt::format(kThird, row.own ? kTextSecondary : "var(--tc-accent)"))}, std::move(*third)));
  }
  components::AvatarProps avatar{.name = row.display_name,
                                 .image_url = row.avatar_url,
                                 .account_id = row.account_id,
                                 .size = kAvatarSize};
  return div({key(found_row_key(index, row, chat)), attr("data-app-test", "add-friend-result"), style(kRow),
              on_click([s = p.state, chat, open = p.open_chat] {
                // The query and error are passed as state handles, not as the text read at render
                // time, so the callee can work on the live values.
                on_search_result_open(chat, s.add_friend_query, s.add_friend_error, open);
              })},
             veltra::component(components::Avatar, std::move(avatar)),
             div({style(kRowColumn)}, std::move(column)));
}

}  // namespace

// The chosen country is left alone: after a cancel the next opening has an empty input but the
// same dial code.
void on_add_friend_cancel(const HomeMenuState& s) {
  ui_flags::ADD_FRIEND_DIALOG_OPEN.set(false);
  s.add_friend_query.set(std::string());
  s.add_friend_error.set(std::string());
}

// An error belongs to an earlier tap or text, so it goes as soon as the text changes.
void on_add_friend_input(const HomeMenuState& s, std::string text) {
  s.add_friend_query.set(std::move(text));
  s.add_friend_error.set(std::string());
}

// `index` is a table index, as supplied by dial_list. The pick is written to the menu state and to
// ADD_FRIEND_DIAL_PICK, which lives outside it; keep both writes together so that they agree.
void on_dial_row_pick(const HomeMenuState& s, std::uint32_t index) {
  s.dial_picked.set(true);
  s.dial_index.set(index);
  ADD_FRIEND_DIAL_PICK.set(index);
  s.dial_picker_open.set(false);
  // With the picker query blank, the next opening starts with the full list, home country first.
  s.dial_picker_query.set(std::string());
}

// Reads the state once at the top and builds the card in display order, so the order of the
// push_back calls is the order on screen.
veltra::Element AddFriendDialog(const AddFriendDialogProps& p) {
  using namespace veltra::html;
  const HomeMenuState& s = p.state;
  const std::string query = s.add_friend_query.read();
  const std::string error = s.add_friend_error.read();
  const std::uint32_t dial = s.dial_index.read();
  const bool list_open = s.dial_picker_open.read();
  const std::optional<std::uint32_t> home = chat_list::HOME_COUNTRY_INDEX.read();
  // dial_row falls back to row 0 for an index out of range. The index given to dial_list further
  // down is clamped the same way, so the button and the highlighted row show the same country.
  const onboarding::CountryRow& selected = dial_row(dial);
  const QueryKind kind = classify_query(query);
  // Rows come from the current text and the stored answer together, so a change of the dial code
  // alone already changes which hits of a phone query are kept.
  const std::vector<FoundRow> rows =
      found_rows(query, dial, s.user_search_results.read().items, own_search_account(true));

  std::vector<veltra::Element> card;
  card.push_back(div({style(fmt::format(kTitle, kTextPrimary))}, "Add Friend"));
  card.push_back(div({style(fmt::format(kHint, kTextSecondary))}, kHintText));
  // The dial button toggles on the flag's value at click time, through peek, and not on the
  // list_open read during this render.
  card.push_back(
      div({style(fmt::format(kInputRow, kBgSecondary, kSeparator))},
          div({style(kDialBlock)},
              div({attr("data-app-test", "add-friend-dial"),
                   style(fmt::format(kDialButton, kInputBg, kTextPrimary)),
                   on_click([open = s.dial_picker_open] { open.set(!open.peek()); })},
                  span({style(kDialFlag)}, std::string(selected.flag)), std::string(selected.dial_code),
                  span({style(kDialCaret)}, "\u25be")),
              list_open ? dial_list(s, dial < onboarding::kCountryCount ? dial : 0, home) : veltra::empty()),
          input({attr("data-app-test", "add-friend-input"), type("text"),
                 placeholder(fmt::format("{} or username or name",
                                         onboarding::example_phone_number(selected.dial_code))),
                 value(query), style(fmt::format(kSearchInput, kTextPrimary)),
                 on_input([s](veltra::FormData& e) { on_add_friend_input(s, e.value); })})));
  // The error does not replace the results: both can be on the card at once, with the error above.
  if (!error.empty()) card.push_back(div({attr("data-app-test", "add-friend-error"), style(kError)}, error));
  if (!rows.empty()) {
    std::vector<veltra::Element> items;
    items.reserve(rows.size());
    // The position goes into the row's key, which keeps two hits with the same title apart.
    for (std::size_t i = 0; i < rows.size(); ++i) items.push_back(result_row(p, i, rows[i], kind));
    card.push_back(
        div({attr("data-app-test", "add-friend-results"), style(fmt::format(kResults, kBgSecondary))},
            std::move(items)));
  } else if (const auto empty_text = add_friend_empty_text(query, dial, true)) {
    // Reached just when there are no rows, hence the literal true above. A blank query yields no
    // text, so an untouched dialog shows neither results nor this box.
    card.push_back(div(
        {attr("data-app-test", "add-friend-empty"), style(fmt::format(kEmpty, kBgSecondary, kTextSecondary))},
        std::string(*empty_text)));
  }
  card.push_back(div({style(kButtons)}, div({attr("data-app-test", "add-friend-cancel"),
                                             style(fmt::format(kCancel, kInputBg, kTextPrimary, kSeparator)),
                                             on_click([s] { on_add_friend_cancel(s); })},
                                            "Cancel")));
  // Closing through the overlay lowers the flag and nothing more. The typed query and error remain
  // for the next opening, unlike with Cancel, which clears both.
  return components::overlay({.name = "add-friend",
                              .look = kAddFriendLook,
                              .on_close = [] { ui_flags::ADD_FRIEND_DIALOG_OPEN.set(false); },
                              .card_style = fmt::format(kCard, kBgPrimary),
                              .backdrop_test = "add-friend-backdrop",
                              .card_test = "add-friend-card"},
                             {std::move(card)});
}

// Gives an empty element unless the Home chat is open and the flag is raised. The flag is not even
// read when `home` is false, and it is not lowered here, so a raised flag shows the dialog again
// on return to Home.
veltra::Element add_friend_dialog(bool home, const HomeMenuState& s,
                                  veltra::Callback<std::string, std::string> open_chat) {
  if (!home || !ui_flags::ADD_FRIEND_DIALOG_OPEN.read()) return veltra::empty();
  return veltra::component(AddFriendDialog, {.state = s, .open_chat = std::move(open_chat)});
}

}  // namespace tavik::chat_view::home_menu
