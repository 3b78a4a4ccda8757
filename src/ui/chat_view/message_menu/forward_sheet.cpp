/*
 * Draws the forwarding interface as a pure function of props and menu state: nothing is stored
 * here, and each tap hands over to a handler or clears the notice. forward_slot picks which of the
 * sheet, the pill and the notice are drawn. The sheet lists the targets, puts the channel rows of
 * the expanded group right under that group's row, and ends with the send button. Rows, badges and
 * the button count are all derived from the same forward_picks value, so they agree within one
 * render. The style strings at the top are fmt templates that are filled in at the point of use.
 */
#include "src/ui/chat_view/message_menu/message_menu.h"

#include <algorithm>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "src/ui/chat_view/message_menu/forward_action.h"
#include "src/ui/chat_view/message_menu/forward_targets.h"
#include "src/ui/components/avatar/avatar.h"
#include "src/ui/components/badges.h"
#include "src/ui/components/icons.h"
#include "src/ui/components/overlay.h"
#include "src/ui/components/palette.h"
#include "src/ui/state/le_mode/le_mode.h"
#include "veltra/vdom/html.h"

namespace tavik::chat_view {

namespace {

using palette::kSeparator;
using palette::kTextSecondary;

// The stacking order is set by numbers: the sheet at 5099, the notice at 5199 and the pill at
// 2147483647. A notice raised while the sheet is open therefore covers it. flex-end puts the card
// at the bottom edge, which is why kCard rounds the top corners only.
constexpr components::OverlayLook kSheetLook{
    .z_index = 5099, .backdrop = "rgba(0,0,0,0.45)", .padding = "0", .align_items = "flex-end"};
// In these templates each {} takes the next fmt argument, so reordering the CSS means reordering
// the arguments at the call. A literal brace would have to be doubled.
constexpr const char* kCard =
    "background: {}; color: {}; border-top-left-radius: 16px; border-top-right-radius: 16px; padding: 16px; "
    "max-width: 480px; width: 100%; max-height: 70vh; overflow-y: auto; box-shadow: 0 -8px 32px "
    "rgba(0,0,0,0.45);";
constexpr const char* kTitle = "font-size: 16px; font-weight: 700; margin-bottom: 4px;";
constexpr const char* kCaption = "font-size: 12px; color: {}; margin-bottom: 12px;";
constexpr const char* kEmpty =
    "padding: 22px 6px; text-align: center; font-size: 13px; line-height: 1.5; color: {};";
// Sticky, because the card itself scrolls past 70vh: the button stays in view at the bottom of a
// long target list. The arguments are border, background, cursor.
constexpr const char* kSend =
    "appearance: none; -webkit-appearance: none; position: sticky; bottom: 0; margin-top: 14px; width: 100%; "
    "padding: 12px; border: 1px solid {}; border-radius: 10px; font-size: 15px; font-weight: 700; "
    "background: "
    "{}; color: #FFFFFF; cursor: {};";
constexpr const char* kRow =
    "display: flex; align-items: center; gap: 10px; padding: 10px 6px; cursor: pointer; border-bottom: 0.5px "
    "solid {};";
// min-width: 0 lets this flex item shrink below the width of its text. Without it a long title
// would push the badge and chevron out instead of being cut with an ellipsis.
constexpr const char* kTitleBox = "display: flex; align-items: center; gap: 6px; flex: 1; min-width: 0;";
constexpr const char* kRowTitle = "font-size: 15px; font-weight: 600; min-width: 0;";
constexpr const char* kChevron =
    "width: 22px; height: 22px; flex-shrink: 0; display: flex; align-items: center; justify-content: center; "
    "color: {};";
constexpr const char* kCircle =
    "width: 22px; height: 22px; border-radius: 50%; flex-shrink: 0; display: flex; align-items: center; "
    "justify-content: center; border: 2px solid {}; background: {}; color: white;";
constexpr const char* kCheckBox = "display: flex; align-items: center; justify-content: center;";
// The left padding lines the text up with the group's title above: 6px row padding + 34px avatar +
// 10px gap = 50px.
constexpr const char* kSmallRow =
    "padding: 10px 6px 10px 50px; font-size: 13px; color: {}; border-bottom: 0.5px solid {};";
constexpr const char* kChannelRow =
    "display: flex; align-items: center; gap: 10px; padding: 9px 6px 9px 22px; cursor: pointer; "
    "border-bottom: "
    "0.5px solid {};";
constexpr const char* kHash =
    "width: 28px; height: 28px; flex-shrink: 0; display: flex; align-items: center; justify-content: center; "
    "font-size: 16px; font-weight: 700; color: {};";
constexpr const char* kChannelName = "font-size: 14px; font-weight: 500; flex: 1; min-width: 0;";

// Taps pass through the pill to whatever is under it, since it takes no pointer events.
constexpr const char* kPillLayer =
    "position: fixed; left: 50%; bottom: 28px; transform: translateX(-50%); z-index: 2147483647; "
    "pointer-events: none;";
constexpr const char* kPill =
    "padding: 10px 18px; border-radius: 999px; background: rgba(0,0,0,0.85); color: white; font-size: 13px; "
    "font-weight: 700; box-shadow: 0 6px 20px rgba(0,0,0,0.45); display: inline-flex; align-items: center; "
    "gap: 8px; border: 0.5px solid {};";
constexpr const char* kPillCheck = "color: #43B581; display: inline-flex; align-items: center;";

constexpr components::OverlayLook kNoticeLook{
    .z_index = 5199, .backdrop = "rgba(0,0,0,0.45)", .padding = "20px"};
constexpr const char* kNoticeCard =
    "background: {}; color: {}; border: 0.5px solid {}; border-radius: 14px; padding: 22px 22px 18px; "
    "max-width: 320px; width: 100%; text-align: center; box-shadow: 0 12px 32px rgba(0,0,0,0.45);";
constexpr const char* kNoticeTitle = "font-size: 17px; font-weight: 700; margin-bottom: 8px;";
constexpr const char* kNoticeText = "font-size: 13px; line-height: 1.5; color: {}; margin-bottom: 14px;";
constexpr const char* kNoticeOk =
    "padding: 10px 14px; border-radius: 10px; background: {}; color: white; font-size: 14px; font-weight: "
    "700; "
    "cursor: pointer;";

// Matches on chat_id alone, not on kind or group. An empty optional counts as nothing picked.
bool is_picked(const std::optional<std::vector<ForwardPick>>& picks, std::string_view chat_id) {
  return picks && std::ranges::any_of(*picks, [&](const ForwardPick& p) { return p.chat_id == chat_id; });
}

// Both states use kCircle with the same size and border width, so picking a row does not shift its
// layout.
veltra::Element selection_circle(bool picked) {
  using namespace veltra::html;
  if (!picked) return div({style(fmt::format(kCircle, kSeparator, "transparent"))});
  return div({style(fmt::format(kCircle, "var(--tc-accent)", "var(--tc-accent)"))},
             span({style(kCheckBox), dangerous_inner_html(components::icon(
                                         components::Icon::Check, {.size = 14, .stroke_width = "3"}))}));
}

// Returns what goes under an expanded group: one row per channel, or a single text line while
// there is no list to show. A list in state Rows with no entries gives no rows.
std::vector<veltra::Element> channel_rows(const MessageMenuProps& p, const MessageMenuState& s,
                                          const ForwardTarget& group) {
  using namespace veltra::html;
  std::vector<veltra::Element> rows;
  const ForwardChannels channels = forward_channels(group.chat_id, p.conversation.chat_key.read());
  const auto& picks = s.forward_picks.read();
  if (channels.state != ChannelListState::Rows) {
    // The load set takes precedence over the list state: while this group's id is in it, the
    // loading text is shown, whatever channel_state_text would say. The two cases also have
    // different keys.
    const bool loading = s.forward_loads.read().contains(group.chat_id);
    const std::string prefix = loading ? "fwd-ld-" : "fwd-mt-";
    rows.push_back(div(
        {key(prefix + group.chat_id), style(fmt::format(kSmallRow, kTextSecondary, kSeparator))},
        loading ? std::string("Loading channels\u2026") : std::string(channel_state_text(channels.state))));
    return rows;
  }
  for (const ForwardChannel& channel : channels.rows) {
    // The pick carries its group id, which the badge on the group row counts by. With group "Team"
    // and channel "news" the label is "Team #news".
    ForwardPick pick{.kind = ForwardPick::Kind::Channel,
                     .chat_id = channel.id,
                     .label = fmt::format("{} #{}", group.title, channel.name),
                     .group_id = group.chat_id};
    // The handler captures s and pick by copy, because it runs after this function's locals and
    // reference parameters are gone.
    rows.push_back(div(
        {key("fwd-ch-" + channel.id), attr("data-forward-channel", channel.name),
         style(fmt::format(kChannelRow, kSeparator)), on_click([s, pick] { toggle_forward_pick(s, pick); })},
        div({style(fmt::format(kHash, kTextSecondary))}, "#"),
        span({class_("tc-nowrap-ellipsis"), style(kChannelName)}, channel.name),
        selection_circle(is_picked(picks, channel.id))));
  }
  return rows;
}

// Builds a row for one target. Tapping a group goes to on_forward_group_tap and picks nothing
// itself, while tapping another chat toggles it as a pick.
veltra::Element target_row(const MessageMenuState& s, const ForwardTarget& t) {
  using namespace veltra::html;
  std::vector<veltra::Element> children;
  children.push_back(veltra::component(
      components::Avatar, {.name = t.title, .image_url = t.photo_url, .size = 34, .is_group = t.is_group}));
  children.push_back(div({style(kTitleBox)}, span({class_("tc-nowrap-ellipsis"), style(kRowTitle)}, t.title),
                         t.is_group ? veltra::component(components::GroupKindBadge, {}) : veltra::empty()));
  std::function<void()> tap;
  if (t.is_group) {
    const auto& picks = s.forward_picks.read();
    // Counts the picked channels of this group. With picks of two channels in group A, one in
    // group B and one direct chat, A's row gets 2. Direct chats are stored with an empty group_id,
    // so they don't count towards a group.
    const auto count = picks ? std::ranges::count(*picks, t.chat_id, &ForwardPick::group_id) : 0;
    children.push_back(veltra::component(components::Badge, {.count = static_cast<std::uint32_t>(count)}));
    // forward_expanded holds a single id, so at most one group is open at a time.
    const bool open = s.forward_expanded.read() == t.chat_id;
    children.push_back(div({style(fmt::format(kChevron, kTextSecondary)),
                            dangerous_inner_html(components::icon(
                                open ? components::Icon::ChevronUp : components::Icon::ChevronRight,
                                {.size = 16, .stroke_width = "2.4"}))}));
    tap = [s, group = t.chat_id] { on_forward_group_tap(s, group); };
  } else {
    children.push_back(selection_circle(is_picked(s.forward_picks.read(), t.chat_id)));
    // The literal id "self" is what separates the Self kind from an ordinary chat, so it must
    // match the id in the target list.
    ForwardPick pick{.kind = t.chat_id == "self" ? ForwardPick::Kind::Self : ForwardPick::Kind::Chat,
                     .chat_id = t.chat_id,
                     .label = t.title,
                     .group_id = {}};
    tap = [s, pick] { toggle_forward_pick(s, pick); };
  }
  // Channel and status rows are siblings of this one in the sheet, and their keys add "ch-", "ld-"
  // or "mt-" after "fwd-". A channel with the same id as a chat thus still gets a key of its own.
  return div({key("fwd-" + t.chat_id), attr("data-forward-chat", t.chat_id),
              style(fmt::format(kRow, kSeparator)), on_click(std::move(tap))},
             std::move(children));
}

// Assembles the card from top to bottom: title, one-line preview of the message, targets or an
// explanation, then the button.
veltra::Element sheet(const MessageMenuProps& p, const MessageMenuState& s, const ForwardRequest& request) {
  using namespace veltra::html;
  std::vector<veltra::Element> content;
  content.push_back(div({style(kTitle)}, "Forward to Pinned chat only"));
  content.push_back(
      div({class_("tc-nowrap-ellipsis"), style(fmt::format(kCaption, kTextSecondary))}, request.text));
  const std::vector<ForwardTarget> targets = forward_targets(p.chat_id);
  // The text depends on why there may be nothing to list. The send button is still drawn below it.
  if (targets.empty()) {
    content.push_back(
        div({attr("data-forward-empty", "1"), style(fmt::format(kEmpty, kTextSecondary))},
            le_mode::is_le_mode_active()
                ? "Forwarding is unavailable in inspection mode. Your personal chats are hidden "
                  "while inspecting."
                : "No pinned chats. Pin a chat from the chat list to forward to it."));
  }
  const std::optional<std::string>& expanded = s.forward_expanded.read();
  for (const ForwardTarget& t : targets) {
    content.push_back(target_row(s, t));
    // An empty optional never equals a string, so nothing is expanded until an id is set.
    if (t.is_group && expanded == t.chat_id) {
      for (veltra::Element& row : channel_rows(p, s, t)) content.push_back(std::move(row));
    }
  }
  const auto& picks = s.forward_picks.read();
  // Counts picks across all targets, including channels of groups that are now collapsed, so the
  // total can exceed the circles in view.
  const std::size_t count = picks ? picks->size() : 0;
  // With no picks the button is both disabled and styled as such. With three it reads "Forward
  // (3)".
  content.push_back(
      button({type("button"), attr("data-app-test", "forward-send"), bool_attr("disabled", count == 0),
              style(count == 0 ? fmt::format(kSend, "#3A3C41", "#2B2D31", "not-allowed")
                               : fmt::format(kSend, "#4E5058", "#000000", "pointer")),
              on_click([s, send = p.on_send_self_note] { on_forward_send(s, send); })},
             count > 0 ? fmt::format("Forward ({})", count) : std::string("Forward")));
  return components::overlay(
      {.name = "forward",
       .look = kSheetLook,
       .on_close = [s] { on_forward_close(s); },
       .card_style = fmt::format(kCard, "var(--tc-bg-primary)", "var(--tc-text-primary)")},
      std::move(content));
}

// Has no timer or handler of its own: it is drawn for as long as the copied flag reads true.
veltra::Element copied_pill() {
  using namespace veltra::html;
  return div({attr("data-ad-occluder", "1"), style(kPillLayer)},
             div({style(fmt::format(kPill, kSeparator))},
                 span({style(kPillCheck), dangerous_inner_html(components::icon(
                                              components::Icon::Check, {.size = 14, .stroke_width = "3"}))}),
                 span({}, "Copied!")));
}

// The overlay's close and the OK button share one handler, which resets the notice to empty and so
// removes the dialog on the next render. It leaves the sheet and its picks alone.
veltra::Element notice_dialog(const MessageMenuState& s, const std::string& text) {
  using namespace veltra::html;
  auto clear = [notice = s.forward_notice] { notice.set(std::nullopt); };
  return components::overlay(
      {.name = "forward-notice",
       .look = kNoticeLook,
       .on_close = clear,
       .card_style = fmt::format(kNoticeCard, "var(--tc-bg-primary)", "var(--tc-text-primary)", kSeparator)},
      {div({style(kNoticeTitle)}, "Forward"), div({style(fmt::format(kNoticeText, kTextSecondary))}, text),
       div({attr("data-app-test", "forward-notice-ok"),
            style(fmt::format(kNoticeOk, "var(--tc-accent-fill)")), on_click(clear)},
           "OK")});
}

}  // namespace

// The three parts are independent and may show together. A part that is off leaves an empty
// element, so the others keep their position in the fragment.
veltra::Element forward_slot(const MessageMenuProps& p, const MessageMenuState& s) {
  const std::optional<ForwardRequest>& request = s.forward_request.read();
  const std::optional<std::string>& notice = s.forward_notice.read();
  const bool copied = p.copied.read();
  if (!request && !notice && !copied) return veltra::empty();
  return veltra::fragment({request ? sheet(p, s, *request) : veltra::empty(),
                           copied ? copied_pill() : veltra::empty(),
                           notice ? notice_dialog(s, *notice) : veltra::empty()});
}

}  // namespace tavik::chat_view
