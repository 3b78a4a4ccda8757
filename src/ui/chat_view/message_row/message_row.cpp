/*
 * Draws one message of a chat or of the Home feed. MessageRow collects the censor record, the
 * block state and the audit prefix into ShapeInputs, and row_shape picks one of four shapes from
 * them. The censored, blocked and full shapes are built here and the system pill elsewhere;
 * full_row puts together avatar, header line, body blocks and reactions. State shared between
 * rows, such as revealed messages, the outbox and read marks, is read from signals during drawing.
 * The equality operators at the end compare two sets of props by content.
 */
#include "src/ui/chat_view/message_row/message_row.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include <fmt/format.h>

#include "src/models/white_space.h"
#include "src/ui/body_markers/audit_line.h"
#include "src/ui/body_markers/display_text.h"
#include "src/ui/body_markers/forward_header.h"
#include "src/ui/chat_list/chat_list_rows/chat_list_rows.h"
#include "src/ui/chat_local/dm_chat_ids.h"
#include "src/ui/chat_messages_api/account/profile_cache.h"
#include "src/ui/chat_messages_api/outbox.h"
#include "src/ui/chat_messages_api/reaction_index.h"
#include "src/ui/chat_view/chat_subtitle/chat_title_for.h"
#include "src/ui/chat_view/history_sync/message_reconcile.h"
#include "src/ui/chat_view/menu_gesture/menu_gesture.h"
#include "src/ui/chat_view/message_row/age_label.h"
#include "src/ui/chat_view/message_row/body_blocks.h"
#include "src/ui/chat_view/message_row/reaction_chips.h"
#include "src/ui/chat_view/message_row/row_look.h"
#include "src/ui/chat_view/message_row/row_press.h"
#include "src/ui/chat_view/message_row/row_taps.h"
#include "src/ui/chat_view/message_row/system_pill.h"
#include "src/ui/chat_view/mod/globals/chat_view_globals.h"
#include "src/ui/components/avatar/avatar.h"
#include "src/ui/components/icons.h"
#include "src/ui/contact_card/friend_state/blocked_users.h"
#include "src/ui/profile/own_profile.h"
#include "src/ui/read_state_api/peer_read_highwaters.h"
#include "src/ui/state/device_time/time_texts.h"
#include "src/ui/state/identity/identity.h"
#include "src/ui/state/le_inspect_data/le_inspect_data.h"
#include "src/ui/state/le_mode/le_mode.h"
#include "src/ui/state/member_names/account_display_name.h"
#include "src/ui/state/member_names/display_name_in_chat.h"
#include "src/ui/state/ui_flags/ui_flags.h"
#include "src/ui/state/user_content/my_reactions.h"
#include "veltra/vdom/html.h"

namespace tavik::chat_view::message_row {

namespace {

// Style strings with {} go through fmt::format and need as many arguments as they have braces;
// those without are used as they are.
constexpr const char* kDividerRow = "display: flex; align-items: center; gap: 10px; padding: 14px 18px 6px;";
constexpr const char* kDividerLine = "flex: 1; height: 1px; background: {};";
constexpr const char* kUnreadLabel =
    "font-size: 10.5px; font-weight: 700; color: {}; text-transform: uppercase; letter-spacing: 0.6px; "
    "padding: 2px 8px; border-radius: 8px; background: {}; border: 0.5px solid {};";
constexpr const char* kDayLabel =
    "font-size: 11px; font-weight: 700; color: {}; text-transform: uppercase; letter-spacing: 0.5px;";

constexpr const char* kCensoredRow =
    "margin: 6px 16px 8px 4px; padding: 12px 14px; border-radius: 12px; background: {}; border: 1px dashed "
    "{}; "
    "cursor: pointer; user-select: none; -webkit-user-select: none; -webkit-touch-callout: none; display: "
    "flex; "
    "gap: 10px; align-items: flex-start;";
constexpr const char* kCensoredIcon =
    "flex-shrink: 0; width: 18px; height: 18px; display: inline-flex; margin-top: 1px; color: {};";
constexpr const char* kCensoredColumn =
    "flex: 1; min-width: 0; display: flex; flex-direction: column; gap: 6px;";
constexpr const char* kCensoredText = "font-size: 13.5px; line-height: 1.45; color: {}; font-style: italic;";
constexpr const char* kCensoredNumber = "font-size: 11px; letter-spacing: 0.2px; color: {}; opacity: 0.75;";
constexpr const char* kBlockedRow =
    "margin: 6px 16px 8px 4px; padding: 11px 14px; border-radius: 12px; background: {}; border: 1px dashed "
    "{}; "
    "cursor: pointer; display: flex; gap: 10px; align-items: center;";
constexpr const char* kBlockedIcon =
    "flex-shrink: 0; width: 18px; height: 18px; display: inline-flex; color: {};";
constexpr const char* kBlockedText = "font-size: 13px; color: {}; line-height: 1.35; font-style: italic;";
constexpr const char* kMuted = "#949BA4";

constexpr const char* kFullRow =
    "display: flex; gap: 12px; padding: 2px 16px 4px 4px; position: relative; cursor: {};";
constexpr const char* kAvatarColumn = "flex-shrink: 0; cursor: pointer;";
constexpr const char* kSystemAvatarColumn = "flex-shrink: 0;";
// A flex item does not shrink below its content by default; the zero minimum lets long content
// wrap or be cut inside the row instead of widening it.
constexpr const char* kContentColumn = "flex: 1; min-width: 0;";
constexpr const char* kHeaderLine =
    "display: flex; flex-wrap: wrap; align-items: baseline; gap: 8px; margin-bottom: 2px;";
constexpr const char* kName = "font-size: 15px; font-weight: 600; color: {}; cursor: pointer;";
// This text holds literal braces and is inserted raw. Passing it through fmt::format like its
// neighbours would fail on them.
constexpr const char* kSkeletonKeyframes =
    "@keyframes app-skeleton-pulse { 0% { opacity: 0.35; } 50% { opacity: 0.75; } 100% { opacity: 0.35; } }";
constexpr const char* kSkeleton =
    "display: inline-block; width: {}px; height: {}px; border-radius: 6px; background: rgba(148, 155, 164, "
    "0.35); "
    "animation: app-skeleton-pulse 1.4s ease-in-out infinite; vertical-align: middle;";
constexpr const char* kHandle = "font-size: 12px; font-weight: 500; color: {};";
constexpr const char* kTime = "font-size: 11px; color: {};";
constexpr const char* kStatus =
    "font-size: 10px; font-weight: 600; text-transform: lowercase; letter-spacing: 0.3px; color: {}; "
    "flex-shrink: 0;";
constexpr const char* kRestoredHeaderPill =
    "flex-shrink: 0; display: inline-flex; align-items: center; gap: 4px; font-size: 11px; font-weight: 600; "
    "padding: 2px 8px; border-radius: 999px; cursor: pointer; color: {}; border: 1px solid {}; align-self: "
    "center;";
constexpr const char* kJumpIcon =
    "display: inline-flex; align-items: center; align-self: center; padding: 2px; cursor: pointer; color: "
    "{};";
constexpr const char* kHomeGroupPill =
    "flex-shrink: 0; font-size: 10px; font-weight: 700; text-transform: uppercase; letter-spacing: 0.3px; "
    "padding: 2px 7px; border-radius: 999px; background: transparent; color: {}; border: 1px solid {};";
// kUnsentLink spells out the same red, so a change of colour has to be made in both.
constexpr const char* kRefusedRed = "#ED4245";
constexpr const char* kUnsentLink =
    "font-size: 10px; font-weight: 700; color: #ED4245; cursor: pointer; white-space: nowrap; flex-shrink: "
    "0;";
constexpr std::uint32_t kAvatarSize = 40;

// Both kinds share one layout, a label between two lines. The unread kind takes the accent colour
// and a bordered label, the day kind the separator colour and plain text.
veltra::Element divider(std::string_view label, bool unread) {
  using namespace veltra::html;
  const char* colour = unread ? "var(--tc-accent)" : "var(--tc-separator)";
  const std::string line = fmt::format(kDividerLine, colour);
  const std::string label_style =
      unread ? fmt::format(kUnreadLabel, "var(--tc-accent)", "var(--tc-bg-primary)", "var(--tc-accent)")
             : fmt::format(kDayLabel, "var(--tc-text-secondary)");
  return div({style(kDividerRow), attr("data-divider", unread ? "unread" : "day")}, div({style(line)}),
             span({style(label_style)}, std::string(label)), div({style(line)}));
}

// A message censored without a stored record has a null entry and counts as not appealed, as does
// any status other than the two named. Only a rejection carries the record's value along.
ui_flags::AppealStatus appeal_status_of(const history_sync::MessageCensorRecord* entry) {
  if (entry && entry->status == "pending") return ui_flags::AppealStatus::pending();
  if (entry && entry->status == "rejected") return ui_flags::AppealStatus::rejected(entry->value);
  return ui_flags::AppealStatus::not_appealed();
}

veltra::Element censored_row(const wire::ChatMessage& m, std::string_view text,
                             ui_flags::CensorNotice notice) {
  using namespace veltra::html;
  // The text passed in is already the moderated one if a replacement exists. A tap changes nothing
  // in the row: it publishes the notice, with chat, number and appeal state, through
  // CENSOR_NOTICE.
  return div(
      {attr("data-msg-id", std::to_string(m.id())), attr("data-censored", "1"),
       style(fmt::format(kCensoredRow, "var(--tc-bg-secondary)", "var(--tc-separator)")),
       on_click([notice = std::move(notice)] { ui_flags::CENSOR_NOTICE.set(notice); })},
      span({style(fmt::format(kCensoredIcon, kMuted)),
            dangerous_inner_html(
                components::icon(components::Icon::ShieldCheck, {.size = 18, .stroke_width = "1.8"}))}),
      div({style(kCensoredColumn)}, span({style(fmt::format(kCensoredText, kMuted))}, std::string(text)),
          span({style(fmt::format(kCensoredNumber, kMuted))},
               fmt::format("Message #{}", notice.message_id))));
}

veltra::Element blocked_row(const wire::ChatMessage& m, std::pair<std::string, std::int64_t> key) {
  using namespace veltra::html;
  return div({attr("data-msg-id", std::to_string(m.id())), attr("data-block-hidden", "1"),
              style(fmt::format(kBlockedRow, "var(--tc-bg-secondary)", "var(--tc-separator)")),
              on_click([key = std::move(key)] {
                // The key is the one MessageRow looks up in the same set, so storing it makes the
                // next drawing treat the message as revealed. The result tells whether the set
                // grew; for a key already in it, that is false.
                REVEALED_MESSAGES.change([&](RevealedMessages& set) { return set.insert(key).second; });
              })},
             span({style(fmt::format(kBlockedIcon, kMuted)),
                   dangerous_inner_html(components::icon(components::Icon::BlockPerson,
                                                         {.size = 18, .stroke_width = "1.8"}))}),
             span({style(fmt::format(kBlockedText, kMuted))}, "Blocked message \u2014 tap to reveal"));
}

// The account whose rows are the outgoing ones: the inspected account while
// an inspection runs, never the inspector's own.
std::string own_account_id() {
  if (const auto inspection = le_mode::current_le_inspection()) return inspection->target_tavikaccountid();
  return identity::signed_in_account_id().value_or("");
}

std::string own_name(const MessageRowProps& p) {
  // The group name is looked up by the signed-in account, which during an inspection is the
  // inspector and not the writer of the outgoing rows, so the lookup is skipped then.
  if (p.is_group && !le_mode::current_le_inspection()) {
    if (auto own = identity::signed_in_account_id()) {
      std::string name = member_names::display_name_or(p.group_id, *own);
      if (!name.empty()) return name;
    }
  }
  return own_name_or_you();
}

// A blank name is drawn as a pulsing placeholder by name_slot, and an empty handle leaves its span
// out.
struct Header {
  std::string name;
  std::string handle;
};

// Another sender of an inspected chat, named from what the inspection loaded
// (the group's roster, the direct chats' peers); a direct chat's title names
// its peer otherwise.
Header inspected_sender_header(const MessageRowProps& p) {
  const wire::ChatMessage& m = p.message;
  if (auto known = le_inspect_data::inspected_account_name(m.sender_id())) {
    // An account without a username gets an empty handle, not a lone "@".
    return {known->name, known->username.empty() ? std::string() : fmt::format("@{}", known->username)};
  }
  if (!p.is_group && !models::trim_white_space(p.chat_title).empty()) return {p.chat_title, {}};
  return {group_sender_name(m, p.group_id), {}};
}

Header header_of(const MessageRowProps& p, bool system) {
  const wire::ChatMessage& m = p.message;
  // The order of the cases matters from here on. A system line needs no names and returns before
  // the profile cache is read, so it does not subscribe to it.
  if (system) return {"System message", {}};
  // Names may come from profiles fetched after the row was first drawn (a
  // group member the roster does not name, a Home line's writer): the row is
  // drawn again when one is stored.
  (void)api::PROFILE_CACHE_VERSION.read();
  // A Home line names its writer, and where they wrote, by its header.
  if (p.is_home_feed && !models::trim_white_space(m.sender_name()).empty()) return {m.sender_name(), {}};
  // Outgoing lines are settled before the inspection test, so the inspected account's own lines go
  // through own_name and not through the lookup for other senders.
  if (m.is_outgoing()) return {own_name(p), {}};
  if (!p.is_home_feed && le_mode::current_le_inspection()) return inspected_sender_header(p);
  // In a direct chat the slot for the handle carries the chat's subtitle text instead of an "@"
  // name.
  if (!p.is_group) return {p.handles.peer_name.read(), chat_title_for(p.chat_id, p.chat_title)};
  Header h{group_sender_name(m, p.group_id), {}};
  const std::string_view sender = models::trim_white_space(m.sender_id());
  if (!sender.empty()) {
    // Only the handle is taken from this lookup; the name stays the one group_sender_name chose.
    const auto names = member_names::display_name_in_chat(p.group_id, sender);
    const std::string_view handle = models::trim_white_space(names.handle);
    if (!handle.empty()) h.handle = fmt::format("@{}", handle);
  }
  return h;
}

Delivery delivery_of(const MessageRowProps& p) {
  const wire::ChatMessage& m = p.message;
  // Read marks are kept per direct chat with a peer, so the conditions shut out groups, Home
  // lines, the user's own notes and messages the server has not numbered yet.
  if (m.is_outgoing() && m.has_server_message_id() && m.server_message_id() >= 1 && !p.is_group &&
      !p.is_home_feed && !p.is_self_chat && api::is_peer_dm_chat_id(p.chat_id)) {
    const auto& marks = api::PEER_READ_HIGHWATERS.read();
    const auto mark = marks.find(p.chat_id);
    // The mark is the highest id the peer has read and covers everything below it. With a mark of
    // 120, messages 118 and 120 are read, while 121 falls through to delivered or sent.
    if (mark != marks.end() && mark->second >= m.server_message_id()) return Delivery::Read;
  }
  // Either sign is enough: a delivery time or the plain flag.
  if (m.has_delivered_at_ts() || m.is_delivered()) return Delivery::Delivered;
  return Delivery::Sent;
}

// The waiting, refused or delivery label of the header line; none when the
// row shows no label.
veltra::Element status_label(const MessageRowProps& p) {
  using namespace veltra::html;
  const wire::ChatMessage& m = p.message;
  const std::string secondary = fmt::format(kStatus, "var(--tc-text-secondary)");
  // A refusal is tested first and returns, so a refused message never shows a waiting or delivery
  // label, even if it is still in the outbox. The label shows a shortened reason and the tooltip
  // the whole one.
  if (m.has_send_failure()) {
    veltra::Element label = span({class_("tc-nowrap-ellipsis"), attr("data-send-failed", "1"),
                                  title(m.send_failure()), style(fmt::format(kStatus, kRefusedRed))},
                                 fmt::format("not sent \u2014 {}", cut_reason(m.send_failure())));
    // The two links come as a pair: if either callback is missing, the label stands alone.
    if (!p.actions.retry_send || !p.actions.remove_unsent) return label;
    // Each link keeps its own copy of the local id for the later click. Stopping the click keeps
    // it from also running the row's click handler.
    const auto link = [id = m.id()](const char* which, const char* text,
                                    veltra::Callback<std::uint32_t> act) {
      return span({attr(which, "1"), style(kUnsentLink), on_click([act, id] { act(id); }, Propagation::Stop)},
                  text);
    };
    return veltra::fragment({std::move(label), link("data-send-retry", "Retry", p.actions.retry_send),
                             link("data-send-remove", "Remove", p.actions.remove_unsent)});
  }
  // An outgoing message without a server id may still be queued. The outbox is read just to
  // subscribe, so the label changes when the queue does. If the nonce is not in the outbox,
  // control goes on to the delivery label below.
  if (m.is_outgoing() && !m.has_server_message_id()) {
    (void)api::OUTBOX.read();
    const std::string& nonce = m.client_nonce();
    if (api::outbox_has(nonce)) {
      const WaitingLabel label = waiting_label(api::outbox_last_error(nonce));
      return span(
          {class_("tc-nowrap-ellipsis"), attr("data-pending", "1"), style(secondary), title(label.title)},
          label.text);
    }
  }
  // In the user's own notes even lines not marked outgoing get a label. Groups and the Home feed
  // show none here.
  if ((m.is_outgoing() || p.is_self_chat) && !p.is_group && !p.is_home_feed) {
    return span({class_("tc-nowrap-ellipsis"), attr("data-status", "1"), style(secondary)},
                std::string(status_text(delivery_of(p), p.is_self_chat)));
  }
  return veltra::empty();
}

// The sender's name; in a group, a tap on another member's name mentions
// them in the composer and goes on to the row's own click.
veltra::Element name_slot(const MessageRowProps& p, const std::string& name, bool system) {
  using namespace veltra::html;
  // The animation's keyframes are emitted together with the placeholder, so it does not depend on
  // a style sheet elsewhere.
  if (models::trim_white_space(name).empty()) {
    return veltra::fragment({element("style", {}, kSkeletonKeyframes),
                             span({attr("data-name-skeleton", "1"), style(fmt::format(kSkeleton, 96, 15))})});
  }
  const wire::ChatMessage& m = p.message;
  const std::string sender(models::trim_white_space(m.sender_id()));
  // The signed-in account is excluded by id as well as by the outgoing flag, so a line of the
  // user's own that is not marked outgoing still cannot mention them. With nobody signed in, the
  // comparison is against an empty string, which a non-empty sender always passes.
  const bool mentions = !system && p.is_group && !m.is_outgoing() && !sender.empty() &&
                        sender != identity::signed_in_account_id().value_or("");
  return span(
      {attr("data-sender-name", "1"), style(fmt::format(kName, "var(--tc-text-primary)")),
       mentions ? on_click([mention = p.actions.mention, sender] { mention(sender); }) : Attr::nothing()},
      name);
}

// A Home line from a group says so; the chat list's row of its source chat
// tells a group from a direct chat.
veltra::Element home_group_pill(const std::optional<chat_list::ChatListEntry>& source) {
  using namespace veltra::html;
  // A source chat missing from the chat list leaves the kind of chat unknown, and the pill is then
  // left out.
  if (!source || !source->is_group) return veltra::empty();
  return span({attr("data-home-group", "1"),
               style(fmt::format(kHomeGroupPill, "var(--tc-text-secondary)", "var(--tc-separator)"))},
              "group");
}

// A Home line's way to the message in its own chat.
veltra::Element jump_icon(const MessageRowProps& p, const std::optional<chat_list::ChatListEntry>& source) {
  using namespace veltra::html;
  if (!p.is_home_feed) return veltra::empty();
  // The target is worked out while drawing, so a line that leads nowhere shows no icon rather than
  // one that does nothing when clicked.
  auto target = home_line_jump(p.message, source);
  if (!target) return veltra::empty();
  return span({attr("data-jump", "1"), title("Jump to message"),
               style(fmt::format(kJumpIcon, "var(--tc-text-secondary)")),
               on_click([jump = p.handles.jump_target, target = *std::move(target)] { jump.set(target); },
                        Propagation::Stop),
               dangerous_inner_html(components::icon(components::Icon::ArrowUpRight, {.size = 12}))});
}

veltra::Element restored_header_pill(const MessageRowProps& p,
                                     const std::optional<body_markers::RestoredTarget>& target) {
  using namespace veltra::html;
  if (!target) return veltra::empty();
  return span({attr("data-restored-jump", "1"), title("Jump to the restored message"),
               style(fmt::format(kRestoredHeaderPill, "var(--tc-accent)", "var(--tc-separator)")),
               jump_to_restored(p.handles, target)},
              span({}, "Jump to message"),
              span({style("display: inline-flex;"),
                    dangerous_inner_html(components::icon(components::Icon::ArrowUpRight, {.size = 12}))}));
}

veltra::Element full_row(const MessageRowProps& p, std::string_view text, bool system) {
  using namespace veltra::html;
  const wire::ChatMessage& m = p.message;
  // Display text and restored target are derived from the text without its forward header. The
  // full text is still handed to the body blocks through the context.
  const std::string_view body = body_markers::forward_stripped_text(text);
  const body_markers::DisplayText display = body_markers::derive_display_text(body);
  const auto restored = body_markers::restored_target_of(body);
  const Header header = header_of(p, system);

  // A system row replaces the whole avatar with a fixed icon and sets no account. Other rows give
  // the account whose picture belongs to the line, with the header's name beside it.
  components::AvatarProps avatar{.name = header.name, .size = kAvatarSize};
  if (system) {
    avatar = {.icon_svg = components::icon(components::Icon::Alert, {.size = 20}),
              .background = "#4E5058",
              .icon_color = "#FFFFFF",
              .size = kAvatarSize};
  } else if (m.is_outgoing()) {
    avatar.account_id = own_account_id();
  } else {
    avatar.account_id = std::string(models::trim_white_space(m.sender_id()));
  }

  const BodyContext context{p, m, text, display, header.name};
  // A Home line's source chat, looked up in the chat list once for its pill and its jump.
  std::optional<chat_list::ChatListEntry> source;
  // Other rows skip the lookup, and the empty source then hides the group pill.
  if (p.is_home_feed && !m.source_chat_id().empty())
    source = chat_list::listed_chat_entry(m.source_chat_id());
  std::vector<veltra::Element> column;
  // The column is drawn in the order of these pushes: reply preview, header line, body blocks,
  // reactions.
  column.push_back(reply_preview(context));
  column.push_back(
      div({style(kHeaderLine)}, name_slot(p, header.name, system),
          header.handle.empty()
              ? veltra::empty()
              : span({attr("data-handle", "1"), style(fmt::format(kHandle, "var(--tc-text-secondary)"))},
                     header.handle),
          veltra::component(AgeLabel, {.sent_at_ts = m.sent_at_ts(),
                                       .fallback = m.time(),
                                       .style = fmt::format(kTime, "var(--tc-text-secondary)"),
                                       .clocks = p.handles.age_clocks,
                                       .also = p.handles.clock_ms}),
          status_label(p), home_group_pill(source), jump_icon(p, source), restored_header_pill(p, restored)));
  for (veltra::Element& block : blocks_below_header(context)) column.push_back(std::move(block));
  // A deleted message keeps its row but loses its reactions and the pointer cursor, and the press
  // handler below is told of it.
  const bool deleted = body_markers::is_deleted_placeholder(text);
  if (!deleted) {
    // A Home line's reactions are kept under the chat that holds its message.
    const std::optional<std::string> holder =
        p.is_home_feed && m.has_source_chat_id() ? message_chat(p.chat_id, m) : std::nullopt;
    // If no holder was found, or the line is not from Home, the chips are looked up under the
    // view's own chat id.
    column.push_back(reaction_row(
        {.chips = merged_reaction_chips(m, holder ? *holder : p.chat_id, api::REACTION_INDEX.read(),
                                        identity::signed_in_account_id().value_or(""),
                                        user_content::MY_REACTIONS.read(), p.is_home_feed),
         .local_id = m.id(),
         .can_post = p.can_post,
         .on_toggle = p.actions.toggle_reaction,
         .on_add = [h = p.handles, add = p.actions.add_reaction](std::uint32_t id) {
           // Any menu gesture under way is cleared and the message selected before the add
           // callback runs, so the callback already finds this message as the selected one.
           clear_menu_gesture();
           h.selected_message.set(id);
           add(id);
         }}));
  }

  veltra::html::Attr avatar_click = veltra::html::Attr::nothing();
  if (!system) {
    // The tap carries the name shown in the header along with the message and chat. It stops here,
    // so a tap on the avatar does not count as a click on the row.
    avatar_click = on_click([h = p.handles, tap = AvatarTap{m, p.chat_id, p.group_id, header.name, p.is_group,
                                                            p.is_home_feed}] { avatar_tap(h, tap); },
                            Propagation::Stop);
  }
  // Lifting, leaving and cancelling all end in the same release call, so a press begun on this row
  // does not stay open when the pointer slides off or the system takes it over.
  return div({attr("data-msg-id", std::to_string(m.id())),
              m.has_server_message_id() ? attr("data-server-msg-id", std::to_string(m.server_message_id()))
                                        : Attr::nothing(),
              p.is_home_feed ? class_("home-feed-line") : Attr::nothing(),
              style(fmt::format(kFullRow, deleted ? "default" : "pointer")),
              on_pointerdown([h = p.handles, chat = p.chat_id, id = m.id(), server = m.server_message_id(),
                              deleted, can_post = p.can_post] {
                row_pointer_down(h, {.chat_id = chat,
                                     .local_id = id,
                                     .server_id = server,
                                     .deleted = deleted,
                                     .can_post = can_post});
              }),
              on_pointerup([h = p.handles] { row_pointer_release(h); }),
              on_pointerleave([h = p.handles] { row_pointer_release(h); }),
              on_pointercancel([h = p.handles] { row_pointer_release(h); }),
              on_click([h = p.handles] { row_click(h); })},
             div({attr("data-avatar", "1"), style(system ? kSystemAvatarColumn : kAvatarColumn),
                  std::move(avatar_click)},
                 veltra::component(components::Avatar, avatar)),
             div({style(kContentColumn)}, std::move(column)));
}

}  // namespace

// Tries the sources in order: the group's name for the sender, the name stored with the message,
// the account's name, and last a dash. A blank result moves on to the next, so the returned name
// is never blank.
std::string group_sender_name(const wire::ChatMessage& m, std::string_view group_id) {
  const std::string_view sender = models::trim_white_space(m.sender_id());
  if (!sender.empty()) {
    const std::string name = member_names::display_name_or(group_id, sender);
    if (!models::trim_white_space(name).empty()) return models::trimmed(name);
  }
  if (!models::trim_white_space(m.sender_name()).empty()) return m.sender_name();
  if (m.has_sender_id() && !sender.empty()) {
    const std::string name = member_names::account_display_name(sender);
    // A name that parses as an account id is refused, because a bare id would tell the reader
    // nothing; the dash is shown instead.
    if (!models::trim_white_space(name).empty() && !api::parse_account_id(models::trim_white_space(name)))
      return name;
  }
  return "\u2014";
}

// Compares the fields one by one, plain ones before optional ones and reactions last, and stops at
// the first difference. A field newly used in drawing has to be added here, or two messages that
// differ only in it count as the same.
bool same_message(const wire::ChatMessage& a, const wire::ChatMessage& b) {
  if (a.id() != b.id() || a.text() != b.text() || a.time() != b.time() ||
      a.is_outgoing() != b.is_outgoing() || a.is_delivered() != b.is_delivered() ||
      a.sent_at_ts() != b.sent_at_ts() || a.censored() != b.censored())
    return false;
  const auto same_opt = [](bool has_a, bool has_b, auto va, auto vb) {
    // Presence counts as well as value: an absent reply_to differs from one that is present but
    // empty, while two absent fields match without their values being compared.
    return has_a == has_b && (!has_a || va == vb);
  };
  if (!same_opt(a.has_reply_to(), b.has_reply_to(), a.reply_to(), b.reply_to()) ||
      !same_opt(a.has_source_chat_id(), b.has_source_chat_id(), a.source_chat_id(), b.source_chat_id()) ||
      !same_opt(a.has_source_message_id(), b.has_source_message_id(), a.source_message_id(),
                b.source_message_id()) ||
      !same_opt(a.has_delivered_at_ts(), b.has_delivered_at_ts(), a.delivered_at_ts(), b.delivered_at_ts()) ||
      !same_opt(a.has_sender_id(), b.has_sender_id(), a.sender_id(), b.sender_id()) ||
      !same_opt(a.has_sender_name(), b.has_sender_name(), a.sender_name(), b.sender_name()) ||
      !same_opt(a.has_server_message_id(), b.has_server_message_id(), a.server_message_id(),
                b.server_message_id()) ||
      !same_opt(a.has_client_nonce(), b.has_client_nonce(), a.client_nonce(), b.client_nonce()) ||
      !same_opt(a.has_send_failure(), b.has_send_failure(), a.send_failure(), b.send_failure()))
    return false;
  if (a.reactions_size() != b.reactions_size()) return false;
  for (int i = 0; i < a.reactions_size(); ++i) {
    const auto& ra = a.reactions(i);
    const auto& rb = b.reactions(i);
    // Reactions and the accounts under them are compared by position, so the same set in another
    // order counts as a change.
    if (ra.emoji() != rb.emoji() || ra.tavikaccountid_size() != rb.tavikaccountid_size()) return false;
    for (int j = 0; j < ra.tavikaccountid_size(); ++j) {
      if (ra.tavikaccountid(j) != rb.tavikaccountid(j)) return false;
    }
  }
  return true;
}

// Flags and short strings come first and the message last, so the longest comparison runs only
// when everything else is equal.
bool MessageRowProps::operator==(const MessageRowProps& o) const {
  return show_day_divider == o.show_day_divider && show_unread_divider == o.show_unread_divider &&
         is_group == o.is_group && can_post == o.can_post && is_home_feed == o.is_home_feed &&
         is_self_chat == o.is_self_chat && day_label == o.day_label && chat_id == o.chat_id &&
         chat_title == o.chat_title && group_id == o.group_id && messages == o.messages &&
         handles == o.handles && actions == o.actions && same_message(message, o.message);
}

veltra::Element MessageRow(const MessageRowProps& p) {
  using namespace veltra::html;
  const wire::ChatMessage& m = p.message;
  // The censor records and the notice use this id, while the reveal key is built from the view's
  // own chat id.
  const std::string effective = effective_chat_id(m, p.chat_id, chat_local::self_notes_chat_id());

  const history_sync::MessageCensorRecord* entry = nullptr;
  // A message without an id to look up skips the records and leaves entry null, as does one
  // without a record.
  if (const auto censor_id = censor_message_id(m)) {
    const auto& records = history_sync::MESSAGE_CENSOR_RECORDS.read();
    const auto found = records.find({effective, *censor_id});
    if (found != records.end()) entry = &found->second;
  }
  // This is a view into the record or the message, not a copy, so both must stay in place until
  // the row has been built.
  const std::string_view text = entry && !entry->replacement.empty() ? std::string_view(entry->replacement)
                                                                     : std::string_view(m.text());
  ShapeInputs shape;
  // A record, when there is one, decides alone: one that says not censored overrides the message's
  // own flag and wording.
  shape.censored = entry ? entry->censored : (m.censored() || is_censorship_sentence(m.text()));
  const std::string_view sender = models::trim_white_space(m.sender_id());
  // A block in either direction hides the line, whether the user blocked the sender or the sender
  // blocked the user.
  shape.blocked_sender = !m.is_outgoing() && !sender.empty() &&
                         (friend_state::is_blocked_user(sender) || friend_state::is_blocking_me(sender));
  auto key = revealed_key(m, p.chat_id);
  // Only lines of blocked senders read the revealed set, so revealing one message does not concern
  // all other rows.
  if (shape.blocked_sender) shape.revealed = REVEALED_MESSAGES.read().contains(key);
  shape.system = body_markers::starts_with_chat_audit(body_markers::forward_stripped_text(text));
  // Home's audit lines are its stored Home events, which open no chat and
  // are nobody's own: the feed leaves the chats' own audit lines out, every
  // line from a chat names that chat, and the notes are the user's.
  shape.system_row_flag = p.is_home_feed && m.source_chat_id().empty() && !m.is_outgoing();

  std::vector<veltra::Element> parts;
  const RowShape kind = row_shape(shape);
  // Censored and blocked rows leave out the dividers even if the props ask for them. Otherwise the
  // unread divider stands above the day divider.
  const bool collapsed = kind == RowShape::Censored || kind == RowShape::Blocked;
  if (!collapsed && p.show_unread_divider) parts.push_back(divider("NEW MESSAGES", true));
  if (!collapsed && p.show_day_divider) parts.push_back(divider(p.day_label, false));
  switch (kind) {
    case RowShape::Censored:
      parts.push_back(censored_row(m, text,
                                   {.appeal = appeal_status_of(entry),
                                    .chat_id = effective,
                                    .message_id = static_cast<std::uint64_t>(message_number(m))}));
      break;
    case RowShape::Blocked:
      // The key was needed for the lookup above; this is its last use, so it can be moved.
      parts.push_back(blocked_row(m, std::move(key)));
      break;
    case RowShape::SystemPill:
      parts.push_back(system_pill(p, text));
      break;
    case RowShape::Full:
      parts.push_back(full_row(p, text, shape.system));
      break;
  }
  // A row without dividers is returned as its single element; only several parts are wrapped in a
  // fragment.
  if (parts.size() == 1) return std::move(parts.front());
  return veltra::fragment(std::move(parts));
}

}  // namespace tavik::chat_view::message_row
