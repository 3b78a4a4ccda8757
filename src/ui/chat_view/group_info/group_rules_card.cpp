/*
 * Draws the rules card of a Welcome Lobby and wires its taps to the group info handlers.
 * group_rules_card decides whether the card is mounted at all; GroupRulesCard then reads the
 * agreement, the channel cache and the edit power, and passes them to the builders of the text or
 * editor and the agreement row. The shared GroupInfoState links the card to the rest of the area:
 * editing_field switches the text to the editor, and unagree_open raises a dialog drawn elsewhere.
 * An effect, separate from the drawing, asks for a channel list that is not there.
 */
#include "src/ui/chat_view/group_info/group_rules_card.h"

#include <optional>
#include <tuple>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "src/models/utf8.h"
#include "src/models/white_space.h"
#include "src/ui/chat_list/group_channels_cache/group_channels_cache.h"
#include "src/ui/chat_list/group_channels_sync/refresh_group_channels.h"
#include "src/ui/chat_view/group_info/group_info_handlers.h"
#include "src/ui/components/icons.h"
#include "src/ui/components/palette.h"
#include "src/ui/group_notices/agreement_sync.h"
#include "src/ui/groups_api/group_display.h"
#include "src/ui/groups_api/group_lists.h"
#include "src/ui/groups_api/group_powers.h"
#include "src/ui/state/group_members/role_state.h"
#include "veltra/vdom/hooks.h"
#include "veltra/vdom/html.h"

namespace tavik::chat_view::group_info {

namespace {

// This is a fmt format string whose single {} takes the group's name, so a literal brace added to
// the text would have to be doubled.
constexpr const char* kDefaultRules =
    "Welcome to {}.\n\nPlease read these rules before you start chatting. Tap I Agree below to confirm "
    "you've "
    "read and accept them.\n\n1. Be respectful. No harassment, hate speech, slurs, or personal attacks.\n2. "
    "No "
    "spam, ads, or repeated unsolicited messages.\n3. No illegal or harmful content.\n4. Keep conversations "
    "on-topic in each channel.\n5. Listen to the moderators \u2014 they keep this group safe.\n6. Follow "
    "Tavik's Community Guidelines.\n\nMods can edit these rules at any time. By tapping I Agree below, you "
    "confirm you've read and accept all of the above.";

// The style strings with {} are filled by position: the first value here is the background, the
// second the border colour. A placeholder added or moved needs the same change where the string is
// formatted.
constexpr const char* kCard =
    "margin: 8px 4px 14px 4px; padding: 14px 16px; background: {}; border-radius: 12px; border: 1px solid "
    "{}; "
    "display: flex; flex-direction: column; gap: 10px;";
constexpr const char* kHeaderRow = "display: flex; align-items: center; gap: 8px;";
constexpr const char* kDocIcon = "width: 18px; height: 18px; color: {};";
constexpr const char* kTitle =
    "font-size: 13px; font-weight: 700; color: {}; text-transform: uppercase; letter-spacing: 0.4px;";
constexpr const char* kPill =
    "margin-left: auto; padding: 2px 8px; border-radius: 999px; font-size: 10px; font-weight: 700; "
    "text-transform: uppercase; letter-spacing: 0.4px; background: {}; color: {};";
constexpr const char* kPencil =
    "width: 24px; height: 24px; display: flex; align-items: center; justify-content: center; cursor: "
    "pointer; "
    "border-radius: 6px; color: {}; background: {};";
constexpr const char* kEditor =
    "width: 100%; padding: 8px 10px; font-size: 13px; line-height: 1.5; color: {}; background: {}; border: "
    "1px "
    "solid {}; border-radius: 6px; resize: vertical; min-height: 180px; font-family: inherit; white-space: "
    "pre-wrap;";
constexpr const char* kCounter = "font-size: 11px; text-align: right; color: {};";
constexpr const char* kRulesText = "font-size: 13px; line-height: 1.5; color: {}; white-space: pre-wrap;";
constexpr const char* kPlainRow =
    "display: flex; align-items: center; gap: 12px; padding: 12px 14px; border-radius: 10px; cursor: "
    "pointer; "
    "background: rgba(67, 181, 129, 0.10); border: 1px solid {};";
constexpr const char* kPlainBox =
    "width: 20px; height: 20px; border-radius: 4px; background: #43B581; border: 1.5px solid #43B581; "
    "flex-shrink: 0;";
// Takes cursor, opacity, background and border colour, in that order.
constexpr const char* kRow =
    "display: flex; align-items: center; gap: 12px; padding: 12px 14px; border-radius: 10px; cursor: {}; "
    "opacity: {}; background: {}; border: 1px solid {};";
constexpr const char* kBox =
    "width: 20px; height: 20px; border-radius: 4px; background: {}; border: 1.5px solid {}; display: flex; "
    "align-items: center; justify-content: center; color: white; font-size: 14px; font-weight: 800; "
    "flex-shrink: 0;";
constexpr const char* kRowText = "font-size: 13px; color: {}; line-height: 1.4;";
constexpr const char* kRetryLine =
    "display: flex; align-items: center; gap: 8px; margin-top: 6px; padding: 8px 12px; border-radius: 8px; "
    "background: rgba(240,71,71,0.10); border: 1px solid rgba(240,71,71,0.35);";
constexpr const char* kRetryText = "font-size: 12px; color: #F04747; line-height: 1.4; flex: 1;";
constexpr const char* kRetryLink =
    "font-size: 12px; font-weight: 700; color: #F04747; cursor: pointer; white-space: nowrap;";

using palette::kAccent;
using palette::kBgPrimary;
using palette::kBgSecondary;
using palette::kInputBg;
using palette::kSeparator;
using palette::kTextPrimary;
using palette::kTextSecondary;
constexpr const char* kGreen = "#43B581";

// Missing means no entry for the group; an entry with an empty channel list is not missing. The
// cache is read, not peeked, so the render or effect that calls this runs again when the cache
// changes.
bool channels_missing(std::string_view group_id) {
  return !chat_list::GROUP_CHANNELS_CACHE.read().entries().contains(std::string(group_id));
}

veltra::Element header_row(const GroupInfoState& s, const std::string& group_id) {
  using namespace veltra::html;
  std::vector<veltra::Element> row;
  row.push_back(span({style(fmt::format(kDocIcon, kAccent)),
                      dangerous_inner_html(components::icon(components::Icon::File, {.size = 18}))}));
  row.push_back(span({style(fmt::format(kTitle, kTextPrimary))}, "Group Rules"));
  row.push_back(span({style(fmt::format(kPill, kBgPrimary, kTextSecondary))}, "System"));
  // on_edit_group_terms_tap checks no power itself, so leaving the pencil out is what keeps other
  // members from opening the editor here.
  if (groups_api::self_has_power(group_id, kEditWelcomeLobby)) {
    row.push_back(
        div({attr("data-app-test", "group-rules-edit"), style(fmt::format(kPencil, kAccent, kInputBg)),
             on_click([s, group_id] { on_edit_group_terms_tap(s, group_id); }),
             dangerous_inner_html(components::icon(components::Icon::Pen, {.size = 13}))}));
  }
  return div({style(kHeaderRow)}, std::move(row));
}

veltra::Element body(const GroupInfoState& s, const std::string& group_id, bool may_edit) {
  using namespace veltra::html;
  // The power is tested along with the open editor, so a render without the power shows the plain
  // rules even while editing_field still names the terms.
  if (may_edit && s.editing_field.read() == kEditingTerms) {
    const std::string edit = s.group_terms_edit.read();
    // The literal in maxlength and kGroupTermsMax are the same limit and have to change together.
    // The card has no save button: leaving the textarea is what saves the terms.
    return veltra::fragment(
        {textarea({attr("data-app-test", "group-rules-input"), autofocus(true), maxlength("2000"),
                   value(edit), style(fmt::format(kEditor, kTextPrimary, kInputBg, kSeparator)),
                   on_input([s](veltra::FormData& e) { on_group_terms_input(s, e.value); }),
                   on_blur([s, group_id] { on_save_group_terms(s, group_id); })}),
         div({style(fmt::format(kCounter, kTextSecondary))},
             fmt::format("{}/{}", models::char_count(edit), kGroupTermsMax))});
  }
  // A group without an entry is handled like one with blank terms: group_rules_text gets an empty
  // view and answers with the default. The view points into the stored map, which is fine here
  // because the function returns a string of its own.
  const auto& terms = groups_api::GROUP_TERMS.read();
  const auto it = terms.find(group_id);
  const std::string name = groups_api::lookup_group_display(group_id).name;
  return div({attr("data-app-test", "group-rules-text"), style(fmt::format(kRulesText, kTextPrimary))},
             group_rules_text(it == terms.end() ? std::string_view() : std::string_view(it->second), name));
}

// Builds the row in one of three shapes. The tap uses `agreed` as it was at render: an agreed row
// only opens the un-agree dialog, while the others agree at once. `missing` matters only before
// the agreement, so agreed and missing together still give the ticked row.
veltra::Element agreement_row(const GroupInfoState& s, const std::string& group_id, bool agreed,
                              bool missing) {
  using namespace veltra::html;
  const auto tap = [s, group_id, agreed] {
    if (agreed) {
      s.unagree_open.set(true);
    } else {
      on_agree_rules_tap(group_id);
    }
  };
  // Until the channel list is there, a simpler row stands in, without the data-agreed attribute.
  // It keeps the same test id and the same tap, so the member can agree before the list arrives.
  if (!agreed && missing) {
    return div({attr("data-app-test", "group-rules-agree"), style(fmt::format(kPlainRow, kSeparator)),
                on_click(tap)},
               div({style(kPlainBox)}),
               span({style(fmt::format(kRowText, kTextPrimary))}, std::string(kAgreeRowText)));
  }
  const char* fill = agreed ? kGreen : "transparent";
  // An unticked box keeps the separator colour as its edge, since its transparent fill alone would
  // leave nothing to see.
  const char* edge = agreed ? kGreen : kSeparator;
  return div(
      {attr("data-app-test", "group-rules-agree"), attr("data-agreed", agreed ? "true" : "false"),
       style(fmt::format(kRow, "pointer", "1", "rgba(67, 181, 129, 0.10)", kSeparator)), on_click(tap)},
      div({style(fmt::format(kBox, fill, edge))}, agreed ? "\u2713" : ""),
      span({style(fmt::format(kRowText, kTextPrimary))},
           agreed ? fmt::format("{} (tap to un-agree)", kAgreeRowText) : std::string(kAgreeRowText)));
}

}  // namespace

// Trimming only decides whether the terms are blank; terms that are not come back exactly as
// stored, outer spaces and line breaks included. The name is used trimmed, so "  Garden " gives
// "Welcome to Garden." Braces in a name are harmless, as it is passed as an argument and not as
// part of the format.
std::string group_rules_text(std::string_view terms, std::string_view group_name) {
  if (!models::trim_white_space(terms).empty()) return std::string(terms);
  const std::string_view name = models::trim_white_space(group_name);
  return fmt::format(kDefaultRules, name.empty() ? std::string_view("this group") : name);
}

veltra::Element GroupRulesCard(const GroupRulesCardProps& props) {
  using namespace veltra::html;
  const GroupInfoState& s = props.state;
  const std::string& group_id = props.group_id;
  // The channel list is asked for after the render, once per change of
  // (group, agreed, missing) while not agreed and missing.
  auto asked = veltra::use_signal(std::optional<std::tuple<std::string, bool, bool>>());
  // The reads subscribe the effect to stores shared by all groups, so it can run again without a
  // change for this one; the key filters those runs. For group g, (g, false, true) asks. Another
  // group's list arriving gives the same key and stops. The own list arriving gives (g, false,
  // false), which is stored without asking, so losing the list later counts as a change and asks
  // again.
  veltra::use_effect([group_id, asked] {
    const bool agreed = group_members::has_agreed_in_group(group_id);
    const bool missing = channels_missing(group_id);
    auto key = std::make_tuple(group_id, agreed, missing);
    // Peeked because the effect sets this signal itself; a read would make it its own trigger.
    if (asked.peek() == key) return;
    asked.set(key);
    if (!agreed && missing) group_channels_sync::refresh_group_channels(group_id, false);
  });
  // Read again apart from the effect, so that the card itself is redrawn when the agreement or the
  // cache changes.
  const bool agreed = group_members::has_agreed_in_group(group_id);
  const bool missing = channels_missing(group_id);
  const bool may_edit = groups_api::self_has_power(group_id, kEditWelcomeLobby);
  std::vector<veltra::Element> children;
  children.push_back(header_row(s, group_id));
  children.push_back(body(s, group_id, may_edit));
  children.push_back(agreement_row(s, group_id, agreed, missing));
  // The failed mark is separate from `agreed`, so this line can stand under a ticked row as well
  // as an unticked one. Retry passes on the `agreed` of this render, which decides between the
  // dialog and a new grant.
  if (group_notices::AGREEMENT_SYNC_FAILED.read().contains(group_id)) {
    children.push_back(
        div({attr("data-app-test", "group-rules-retry-line"), style(kRetryLine)},
            span({style(kRetryText)}, std::string(kAgreementRetryText)),
            span({attr("data-app-test", "group-rules-retry"), style(kRetryLink),
                  on_click([s, group_id, agreed] { on_agreement_retry(s, group_id, agreed); })},
                 "Retry")));
  }
  return div({attr("data-app-test", "group-rules-card"), style(fmt::format(kCard, kBgSecondary, kSeparator))},
             std::move(children));
}

// The hooks live in a component of their own, so a caller may show or drop the card between
// renders without upsetting its own hook order.
veltra::Element group_rules_card(const GroupInfoState& s, std::string_view group_id, bool in_lobby) {
  if (!in_lobby || group_id.empty()) return veltra::empty();
  return veltra::component(GroupRulesCard, {.state = s, .group_id = std::string(group_id)});
}

}  // namespace tavik::chat_view::group_info
