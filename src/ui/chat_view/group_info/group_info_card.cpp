/*
 * Draws the Group Info tab: a card with avatar, name, URL, link switch and bio, and below it a
 * block of settings and actions. group_info_card collects the group's flags and powers into one
 * CardFacts per render, and the row builders draw from that plus the signals in GroupInfoState.
 * The name and bio rows turn into editors when the shared editing_field signal names them. Clicks
 * and input go to the handlers in group_info_handlers.h, with the group key copied into each
 * lambda. The exported helpers work out the counters, the searchability texts and which photo to
 * show.
 */
#include "src/ui/chat_view/group_info/group_info_card.h"

#include <fmt/format.h>

#include <functional>
#include <utility>
#include <vector>

#include "src/models/utf8.h"
#include "src/models/white_space.h"
#include "src/ui/chat_view/group_info/group_info_handlers.h"
#include "src/ui/chat_view/group_info/group_settings_tasks.h"
#include "src/ui/chat_view/group_info/invite_sheet.h"
#include "src/ui/chat_view/staged_uploads/staged_uploads.h"
#include "src/ui/components/icons.h"
#include "src/ui/components/palette.h"
#include "src/ui/components/toggle.h"
#include "src/ui/groups_api/group_link_flag.h"
#include "src/ui/groups_api/group_lists.h"
#include "src/ui/groups_api/group_powers.h"
#include "src/ui/groups_api/searched_communities.h"
#include "src/ui/state/group_lifecycle/group_searchability.h"
#include "src/ui/state/identity/session_tasks.h"
#include "veltra/spawn.h"
#include "veltra/vdom/html.h"

namespace tavik::chat_view::group_info {

namespace {

using palette::kInputBg;
using palette::kSeparator;
constexpr const char* kGrey = "#949BA4";
constexpr const char* kText = "#DBDEE1";
constexpr const char* kRed = "#FF3B30";

constexpr const char* kCard =
    "background: {}; border-radius: 12px; padding: 14px 16px; box-shadow: 0 1px 3px rgba(0,0,0,0.04);";
constexpr const char* kRow =
    "display: flex; align-items: center; gap: 10px; padding: 10px 0; border-bottom: 0.5px solid {};";
// Differs from kRow in aligning to the top, so that the icon and the pencil stay beside the first
// line of a long bio.
constexpr const char* kBioRow =
    "display: flex; align-items: flex-start; gap: 10px; padding: 10px 0; border-bottom: 0.5px solid {};";
constexpr const char* kIconBox = "width: 20px; height: 20px; flex-shrink: 0; color: {};";
constexpr const char* kBioIconBox = "width: 20px; height: 20px; flex-shrink: 0; color: {}; margin-top: 2px;";
constexpr const char* kColumn = "display: flex; flex-direction: column; flex: 1; min-width: 0;";
constexpr const char* kCaptionLine = "display: flex; align-items: center; gap: 6px;";
constexpr const char* kCaption =
    "font-size: 11px; font-weight: 700; color: #888; text-transform: uppercase; letter-spacing: 0.3px;";
constexpr const char* kPill =
    "font-size: 9px; font-weight: 800; padding: 1px 6px; border-radius: 999px; background: {}; color: {}; "
    "text-transform: uppercase; letter-spacing: 0.4px; line-height: 1;";
constexpr const char* kPhoto =
    "width: 56px; height: 56px; border-radius: 12px; object-fit: cover; background: {};";
constexpr const char* kPlaceholder =
    "width: 56px; height: 56px; border-radius: 12px; display: flex; align-items: center; justify-content: "
    "center; background: {}; color: {}; overflow: hidden; user-select: none;";
constexpr const char* kPhotoPencilBox =
    "width: 22px; height: 22px; border-radius: 6px; color: {}; background: {}; overflow: hidden;";
constexpr const char* kPhotoPencilLabel =
    "width: 100%; height: 100%; display: flex; align-items: center; justify-content: center; cursor: "
    "pointer;";
// The file input stays rendered as a transparent pixel instead of being removed with display:
// none. It is operated through the label that carries the pencil.
constexpr const char* kHiddenInput =
    "position: absolute; width: 1px; height: 1px; opacity: 0; overflow: hidden; pointer-events: none;";
// The pencil without cursor: pointer, for members who cannot change the photo.
constexpr const char* kStillPencil =
    "width: 22px; height: 22px; display: flex; align-items: center; justify-content: center; border-radius: "
    "6px; color: {}; background: {};";
constexpr const char* kPencil =
    "width: 22px; height: 22px; display: flex; align-items: center; justify-content: center; cursor: "
    "pointer; "
    "border-radius: 6px; color: {}; background: {};";
constexpr const char* kInput =
    "margin-top: 4px; width: 100%; padding: 6px 8px; font-size: 14px; color: {}; background: {}; border: 1px "
    "solid {}; border-radius: 6px;";
constexpr const char* kTextArea =
    "margin-top: 4px; width: 100%; padding: 6px 8px; font-size: 14px; color: {}; background: {}; border: 1px "
    "solid {}; border-radius: 6px; resize: vertical; min-height: 60px; font-family: inherit;";
constexpr const char* kCounter = "margin-top: 4px; font-size: 11px; text-align: right; color: {};";
constexpr const char* kSave =
    "margin-top: 6px; padding: 8px; border-radius: 8px; text-align: center; font-size: 12px; font-weight: "
    "700; "
    "cursor: pointer; background: {}; color: white;";
constexpr const char* kNameText = "margin-top: 1px; font-size: 14px; color: {}; font-weight: 600;";
constexpr const char* kUrlText = "margin-top: 1px; font-size: 14px; color: {}; word-break: break-all;";
constexpr const char* kBioText = "margin-top: 1px; font-size: 14px; color: {}; line-height: 1.4;";
// The second slot takes a whole declaration, "cursor: pointer;" or nothing, so a row that cannot
// be switched does not look clickable.
constexpr const char* kSwitchRow =
    "display: flex; align-items: center; gap: 10px; padding: 10px 0; border-bottom: 0.5px solid {}; {}";
constexpr const char* kSentence = "font-size: 11px; color: {}; line-height: 1.3;";
constexpr const char* kBlock = "display: flex; flex-direction: column; padding: 10px 0 4px;";
constexpr const char* kInfoRow =
    "display: flex; align-items: center; gap: 10px; padding: 8px 4px; font-size: 13px; color: {}; "
    "border-bottom: 0.5px solid {};";
// The third slot works like the last one of kSwitchRow.
constexpr const char* kCommunityRow =
    "display: flex; align-items: center; gap: 10px; padding: 8px 4px; font-size: 13px; color: {}; "
    "border-bottom: 0.5px solid {}; {}";
constexpr const char* kActionRow =
    "display: flex; align-items: center; gap: 10px; padding: 8px 4px; font-size: 13px; color: {}; "
    "border-top: 0.5px solid {}; cursor: pointer;";
constexpr const char* kLockMark =
    "width: 16px; height: 16px; flex-shrink: 0; display: inline-flex; align-items: center; justify-content: "
    "center; color: {};";
constexpr const char* kInvite =
    "padding: 3px 10px; border-radius: 999px; background: {}; color: white; font-size: 11px; font-weight: "
    "700; "
    "text-transform: uppercase; letter-spacing: 0.4px; cursor: pointer; flex-shrink: 0;";
constexpr const char* kOwnerPill =
    "padding: 3px 10px; border-radius: 999px; background: {}; color: {}; font-size: 10px; font-weight: 700; "
    "text-transform: uppercase; letter-spacing: 0.4px; flex-shrink: 0;";
constexpr const char* kFlexText = "flex: 1; min-width: 0;";

constexpr std::string_view kEnablingText =
    "Enabling\u2026 Existing messages are being prepared for global search. Posting remains restricted by "
    "channel roles.";
constexpr std::string_view kSearchableText =
    "Everyone can view every channel and messages can appear in global search. Posting remains restricted by "
    "channel roles.";
constexpr std::string_view kPrivateText =
    "Messages stay out of global search. Channel view and post restrictions apply.";

// What one render of the card reads.
struct CardFacts {
  // Copied into the event lambdas, which outlive this struct.
  std::string group_key;
  // The committed name as it stands in the signal, without the fallback that name_row shows for a
  // blank one.
  std::string group_name;
  bool may_manage = false;  // "Manage channels": the profile rows
  bool may_edit = false;    // "Edit group info": the switches
  // Decides whether the "Disband" row exists at all.
  bool owner = false;
  bool link_on = false;
  // Being empty also hides the copy button in url_row.
  std::string link_text;  // host + "/g/" + slug; empty without a slug
  bool searchable = false;
  // A change of searchability is still pending. It affects the explanation, not the label or the
  // switch.
  bool enabling = false;
  std::uint32_t members = 0;
};

// The template is a parameter and so not a compile-time constant, which is why it needs
// fmt::runtime; a mistake in it shows up when the row is drawn, not when it is compiled. Its first
// slot has to be the colour. The icon goes in as raw markup, so nothing but the output of
// components::icon belongs there.
veltra::Element row_icon(components::Icon which, const char* box = kIconBox) {
  using namespace veltra::html;
  return div({style(fmt::format(fmt::runtime(box), kGrey)),
              dangerous_inner_html(components::icon(which, {.size = 20}))});
}

veltra::Element caption(std::string_view text, veltra::Element pill) {
  using namespace veltra::html;
  return div({style(kCaptionLine)}, span({style(kCaption)}, std::string(text)), std::move(pill));
}

veltra::Element public_pill() {
  using namespace veltra::html;
  return span({style(fmt::format(kPill, "rgba(67, 181, 129, 0.18)", "#43B581"))}, "PUBLIC");
}

// data-over repeats the colour's meaning as 1 or 0, so a test need not compare styles.
veltra::Element counter(std::string_view test_id, const CounterLook& look) {
  using namespace veltra::html;
  return div({attr("data-app-test", test_id), attr("data-over", look.over ? "1" : "0"),
              style(fmt::format(kCounter, look.over ? kRed : kGrey))},
             look.text);
}

// The extra style is appended after formatting, so braces in it would not be taken as slots, and a
// declaration in it overrides the same one in kPencil.
veltra::Element pencil(std::string_view test_id, std::function<void()> act, std::string_view extra = {}) {
  using namespace veltra::html;
  return div({attr("data-app-test", test_id),
              style(fmt::format(kPencil, kGrey, kSeparator) + std::string(extra)),
              dangerous_inner_html(components::icon(components::Icon::Pen, {.size = 12})),
              on_click(std::move(act))});
}

// The picture and the edit control are chosen independently: an empty photo gives the placeholder
// icon, and may_manage decides between a working file picker and a still pencil. Both pencils
// carry the same test id.
veltra::Element avatar_row(const CardFacts& f, const GroupInfoState& s) {
  using namespace veltra::html;
  const std::string photo = group_photo_shown(f.group_key, s.group_photo.read());
  veltra::Element picture =
      photo.empty() ? div({attr("data-app-test", "group-photo-placeholder"),
                           style(fmt::format(kPlaceholder, "#8e8e93", "#ffffff")),
                           dangerous_inner_html(components::icon(components::Icon::People, {.size = 52}))})
                    : img({attr("data-app-test", "group-photo"), src(photo), alt("Group photo"),
                           style(fmt::format(kPhoto, kInputBg))});
  veltra::Element edit;
  if (f.may_manage) {
    // The label's "for" and the input's id must be the same string, or a click on the pencil opens
    // no picker. The group key in it sets the inputs of different groups apart.
    const std::string input_id = "group-photo-picker-input-" + f.group_key;
    edit = div(
        {attr("data-app-test", "group-photo-pencil"), style(fmt::format(kPhotoPencilBox, kGrey, kSeparator))},
        input({type("file"), id(input_id), accept("image/*"), attr("data-veltra-page-files", ""),
               style(kHiddenInput), on_change([group = f.group_key, input_id, preview = s.group_photo] {
                 // The task is given the input's id, not the files, and the photo signal as the
                 // place for a preview. It is spawned for the session rather than run inside the
                 // event.
                 identity::spawn_for_session(change_group_photo(group, input_id, preview));
               })}),
        label({attr("for", input_id), style(kPhotoPencilLabel),
               dangerous_inner_html(components::icon(components::Icon::Pen, {.size = 12}))}));
  } else {
    edit =
        div({attr("data-app-test", "group-photo-pencil"), style(fmt::format(kStillPencil, kGrey, kSeparator)),
             dangerous_inner_html(components::icon(components::Icon::Pen, {.size = 12}))});
  }
  return div({style(fmt::format(kRow, kSeparator))}, row_icon(components::Icon::Camera),
             div({style(kColumn)}, caption("Group Avatar", public_pill()),
                 div({style("margin-top: 4px;")}, std::move(picture))),
             std::move(edit));
}

// Shows the name or its editor, depending on editing_field. That signal holds one value and is
// shared with the bio and rules editors, so opening one of them closes the others.
veltra::Element name_row(const CardFacts& f, const GroupInfoState& s) {
  using namespace veltra::html;
  veltra::Element body;
  if (s.editing_field.read() == kEditingName) {
    // The editor works on group_name_edit; the committed name in group_name_text is left alone
    // while typing.
    const std::string edit = s.group_name_edit.read();
    body = div({},
               input({attr("data-app-test", "group-name-input"), type("text"), maxlength("50"), value(edit),
                      autofocus(true), style(fmt::format(kInput, kText, kInputBg, kSeparator)),
                      on_input([s](veltra::FormData& e) { on_group_name_input(s, e.value); }),
                      on_blur([s, group = f.group_key] { on_save_group_name(s, group); }),
                      on_keydown([s, group = f.group_key](veltra::KeyboardData& e) {
                        // Enter and losing the focus both save, and an Enter that makes the input
                        // disappear may be followed by a blur. on_save_group_name therefore has to
                        // cope with a second call for the same edit.
                        if (e.key == "Enter") on_save_group_name(s, group);
                      })}),
               counter("group-name-counter", group_name_counter(edit)));
  } else {
    // A committed name of nothing but white space counts as missing, and group_landing_of supplies
    // the text instead. Otherwise the name is shown untrimmed.
    const std::string committed = s.group_name_text.read();
    body = div(
        {attr("data-app-test", "group-name"), style(fmt::format(kNameText, kText))},
        models::trim_white_space(committed).empty() ? groups_api::group_landing_of(f.group_key) : committed);
  }
  return div({style(fmt::format(kRow, kSeparator))}, row_icon(components::Icon::Person),
             div({style(kColumn)}, caption("Group Name", public_pill()), std::move(body)),
             pencil("group-name-pencil", [s, group = f.group_key] { on_edit_group_name_tap(s, group); }));
}

// There are three cases. Without a link text the row says that the link is being prepared; with a
// text but the link off, it shows the URL marked DISABLED; with both, it adds the copy button.
veltra::Element url_row(const CardFacts& f, const GroupInfoChat& c) {
  using namespace veltra::html;
  veltra::Element state_pill =
      span({attr("data-app-test", "group-url-state"),
            style(f.link_on ? fmt::format(kPill, "rgba(67, 181, 129, 0.18)", "#43B581")
                            : fmt::format(kPill, "rgba(250, 166, 26, 0.18)", "#FAA61A"))},
           f.link_on ? "ENABLED" : "DISABLED");
  veltra::Element value_line =
      f.link_text.empty()
          ? div({attr("data-app-test", "group-url"),
                 style(fmt::format(kUrlText, "var(--tc-text-secondary)"))},
                "Group link is being prepared\u2026")
          : div({attr("data-app-test", "group-url"), style(fmt::format(kUrlText, "var(--tc-accent)"))},
                f.link_text);
  veltra::Element copy;
  // Both conditions are needed: there must be something to copy, and the link must be on.
  if (!f.link_text.empty() && f.link_on) {
    copy = div({attr("data-app-test", "group-url-copy"), style(fmt::format(kPencil, kGrey, kSeparator)),
                on_click([c, group = f.group_key] { on_copy_group_url(c, group); })},
               span({attr("title", "Copy URL"),
                     dangerous_inner_html(components::icon(components::Icon::Copy, {.size = 12}))}));
  }
  return div({style(fmt::format(kRow, kSeparator))}, row_icon(components::Icon::Link),
             div({style(kColumn)}, caption("Group URL", std::move(state_pill)), std::move(value_line)),
             std::move(copy));
}

// The third prop is left empty because the row around the switch handles the click. The switch
// just displays the state, and the whole row is the target.
veltra::Element toggle(bool checked, bool disabled) {
  return veltra::component(components::Toggle, components::ToggleProps{checked, disabled, {}});
}

// The click handler is attached even without the power and passes that on as `may`;
// on_group_link_toggle then changes nothing. `may` is the value of this render, and a later change
// of powers arrives with the next one.
veltra::Element link_row(const CardFacts& f) {
  using namespace veltra::html;
  return div({attr("data-app-test", "group-link-row"), attr("data-checked", f.link_on ? "1" : "0"),
              attr("data-disabled", f.may_edit ? "0" : "1"),
              style(fmt::format(kSwitchRow, kSeparator, f.may_edit ? "cursor: pointer;" : "")),
              on_click([group = f.group_key, may = f.may_edit] { on_group_link_toggle(group, may); })},
             row_icon(components::Icon::Link),
             div({style(kColumn)}, div({style("font-size: 13px; min-width: 0;")}, "Group link"),
                 div({attr("data-app-test", "group-link-sentence"),
                      style(fmt::format(kSentence, "var(--tc-text-secondary)"))},
                     f.link_on ? "Anyone with this group link can join." : "Only invited members can join.")),
             toggle(f.link_on, !f.may_edit));
}

// Works like name_row, with a text area and a Save button. Enter is not handled, so it makes a new
// line.
veltra::Element bio_row(const CardFacts& f, const GroupInfoState& s) {
  using namespace veltra::html;
  veltra::Element body;
  if (s.editing_field.read() == kEditingBio) {
    const std::string edit = s.group_bio_edit.read();
    // Clicking Save first takes the focus from the text area, so the blur can save before the
    // click does. on_save_group_field therefore has to accept a second call. The maxlength here
    // and kGroupBioMax, which the counter uses, are separate values and have to be changed
    // together.
    body =
        div({},
            textarea({attr("data-app-test", "group-bio-input"), maxlength("120"), value(edit),
                      autofocus(true), style(fmt::format(kTextArea, kText, kInputBg, kSeparator)),
                      on_input([s](veltra::FormData& e) { on_group_bio_input(s, e.value); }),
                      on_blur([s, group = f.group_key] { on_save_group_field(s, group); })}),
            counter("group-bio-counter", group_bio_counter(edit)),
            div({attr("data-app-test", "group-bio-save"), style(fmt::format(kSave, "var(--tc-accent-fill)")),
                 on_click([s, group = f.group_key] { on_save_group_field(s, group); })},
                "Save"));
  } else {
    body = div({attr("data-app-test", "group-bio"), style(fmt::format(kBioText, kText))},
               s.group_bio_text.read());
  }
  // Uses the top-aligned row, so the icon and the pencil each get a 2px margin to sit level with
  // the caption.
  return div({style(fmt::format(kBioRow, kSeparator))}, row_icon(components::Icon::TextLines, kBioIconBox),
             div({style(kColumn)}, caption("Bio", public_pill()), std::move(body)),
             pencil(
                 "group-bio-pencil", [s, group = f.group_key] { on_edit_group_bio_tap(s, group); },
                 " margin-top: 2px;"));
}

veltra::Element lock_mark() {
  using namespace veltra::html;
  return span({style(fmt::format(kLockMark, kGrey)),
               dangerous_inner_html(components::icon(components::Icon::Padlock, {.size = 14}))});
}

// The rows appear in the order they are pushed. All but the last are there for each member;
// "Disband" is added for the owner.
veltra::Element settings_block(const GroupInfoChat& c, const CardFacts& f, const GroupInfoState& s) {
  using namespace veltra::html;
  const SearchabilityLook community = searchability_look(f.searchable, f.enabling);
  std::vector<veltra::Element> rows;
  // An online count would lead the block, but no group record the service
  // sends carries one, so the block has no online line.
  rows.push_back(div(
      {style(fmt::format(kInfoRow, kGrey, kSeparator))}, row_icon(components::Icon::People),
      span({attr("data-app-test", "group-members"), style(kFlexText)}, fmt::format("{} Members", f.members)),
      div({attr("data-app-test", "group-invite"), attr("title", "Add members"),
           style(fmt::format(kInvite, "var(--tc-accent-fill)")),
           on_click([s, group = f.group_key] { on_invite_open(s, group); })},
          "Invite")));
  // Purely informative: it has no handler and ends in a padlock instead of a control.
  rows.push_back(div({style(fmt::format(kInfoRow, kGrey, kSeparator))}, row_icon(components::Icon::LockOpen),
                     span({style(kFlexText)}, "Transport-only (server-readable)"), lock_mark()));
  // Follows the same pattern as link_row: the row takes the click, and without the power the
  // handler gets false. data-checked follows the flag itself, not a pending change.
  rows.push_back(
      div({attr("data-app-test", "group-community-row"), attr("data-checked", f.searchable ? "1" : "0"),
           attr("data-disabled", f.may_edit ? "0" : "1"),
           style(fmt::format(kCommunityRow, kGrey, kSeparator, f.may_edit ? "cursor: pointer;" : "")),
           on_click([group = f.group_key, may = f.may_edit] { on_searchable_toggle(group, may); })},
          row_icon(components::Icon::Shield),
          div({style(kColumn)}, div({attr("data-app-test", "group-community-label")}, community.label),
              div({attr("data-app-test", "group-community-explanation"),
                   style(fmt::format(kSentence, "var(--tc-text-secondary)"))},
                  community.explanation)),
          toggle(f.searchable, !f.may_edit)));
  // Hands over the name as it was at this render, along with the key.
  rows.push_back(
      div({attr("data-app-test", "group-report"), style(fmt::format(kActionRow, kGrey, kSeparator)),
           on_click([group = f.group_key, name = f.group_name] { on_report_group_tap(group, name); })},
          row_icon(components::Icon::Flag), span({style(kFlexText)}, "Report Group")));
  // Copies the chat as well as the state, since leaving has to tell the view to go back.
  rows.push_back(div({attr("data-app-test", "group-leave"), style(fmt::format(kActionRow, kGrey, kSeparator)),
                      on_click([c, s, group = f.group_key] { on_leave_group_tap(c, s, group); })},
                     row_icon(components::Icon::SignOut), span({style(kFlexText)}, "Leave")));
  if (f.owner) {
    rows.push_back(
        div({attr("data-app-test", "group-disband"), style(fmt::format(kActionRow, kGrey, kSeparator)),
             on_click([s] { on_disband_tap(s); })},
            row_icon(components::Icon::PersonRemove), span({style(kFlexText)}, "Disband"),
            span({style(fmt::format(kOwnerPill, kSeparator, kGrey))}, "Owner")));
  }
  return div({style(kBlock)}, std::move(rows));
}

}  // namespace

// Counts characters, not bytes, and the text is not trimmed first. Too short counts as "over" too:
// "A" gives n = 1 and is marked, "Ab" is not. A name of exactly kGroupNameMax characters is still
// fine.
CounterLook group_name_counter(std::string_view text) {
  const std::size_t n = models::char_count(text);
  return {fmt::format("{}/{} (min 2)", n, kGroupNameMax), n < 2 || n > kGroupNameMax};
}

// Unlike the name counter, this one is marked as soon as the limit is reached, not once it is
// passed. There is no minimum, so an empty bio is not marked.
CounterLook group_bio_counter(std::string_view text) {
  const std::size_t n = models::char_count(text);
  return {fmt::format("{}/{}", n, kGroupBioMax), n >= kGroupBioMax};
}

// The label follows the flag alone, while a pending change takes over the explanation. With
// searchable and enabling both true, the label is "Searchable community" above the "Enabling"
// text; once enabling ends, the explanation switches to the searchable one.
SearchabilityLook searchability_look(bool searchable, bool enabling) {
  return {searchable ? "Searchable community" : "Private community",
          enabling ? kEnablingText : (searchable ? kSearchableText : kPrivateText)};
}

bool is_group_photo_source(std::string_view url) {
  return url.starts_with("https://") || is_preview_image_source(url);
}

// Takes the first source that is not blank: the shared photo map, then the view's own photo, then
// the group's row in the user's list. Whether the address can be shown is checked once, after the
// choice. So if the map holds an address that is refused, the result is empty, even when
// view_photo holds a good one.
std::string group_photo_shown(std::string_view group_id, std::string_view view_photo) {
  std::string photo;
  const auto& photos = groups_api::GROUP_PHOTOS.read();
  // An entry of nothing but white space counts as no entry, so the search goes on to the next
  // source.
  if (const auto it = photos.find(group_id);
      it != photos.end() && !models::trim_white_space(it->second).empty()) {
    photo = it->second;
  } else if (!models::trim_white_space(view_photo).empty()) {
    photo = std::string(view_photo);
  } else {
    // Read just when the first two sources are blank. A group that is not in the list leaves the
    // photo empty.
    for (const auto& row : groups_api::USER_GROUPS.read()) {
      if (row.id() == group_id) {
        photo = row.photo_url();
        break;
      }
    }
  }
  photo = std::string(models::trim_white_space(photo));
  return is_group_photo_source(photo) ? photo : std::string();
}

// Gathers the facts before building anything, so all rows of one render agree: a switch and the
// text beside it come from the same value. The signals are read again at each render, and nothing
// is kept between calls.
veltra::Element group_info_card(const GroupInfoChat& c, const GroupInfoState& s, std::uint32_t members) {
  using namespace veltra::html;
  CardFacts f;
  f.group_key = c.group_key;
  f.group_name = s.group_name_text.read();
  f.may_manage = groups_api::self_has_power(f.group_key, kManageChannels);
  f.may_edit = groups_api::self_has_power(f.group_key, kEditGroupInfo);
  f.owner = groups_api::self_is_group_owner(f.group_key);
  f.link_on = groups_api::group_link_enabled_of(f.group_key);
  f.link_text = group_link_text(f.group_key);
  f.searchable = groups_api::group_open_flag(f.group_key);
  // Membership in the pending set is what makes the settings block show the "Enabling" text.
  f.enabling = group_lifecycle::SEARCHABILITY_PENDING.read().contains(f.group_key);
  f.members = members;
  return div(
      {attr("data-app-test", "info-group-info")},
      div({attr("data-app-test", "group-info-card"), style(fmt::format(kCard, "var(--tc-bg-primary)"))},
          avatar_row(f, s), name_row(f, s), url_row(f, c), link_row(f), bio_row(f, s)),
      settings_block(c, f, s));
}

}  // namespace tavik::chat_view::group_info
