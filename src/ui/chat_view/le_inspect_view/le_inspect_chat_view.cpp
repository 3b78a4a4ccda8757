#include "src/ui/chat_view/le_inspect_view/le_inspect_chat_view.h"

#include <cstdint>
#include <limits>
#include <utility>

#include "src/models/clock.h"
#include "src/ui/chat_view/le_inspect_view/le_inspect_loaders.h"
#include "src/ui/chat_view/message_list/message_list.h"
#include "src/ui/chat_view/message_row/message_row.h"
#include "src/ui/components/app_top_bar.h"
#include "veltra/spawn.h"
#include "veltra/vdom/hooks.h"
#include "veltra/vdom/html.h"

namespace tavik::chat_view::le_inspect_view {

namespace {

using namespace veltra::html;

constexpr const char* kScreen =
    "display: flex; flex-direction: column; flex: 1; min-height: 0; height: 100%; background: "
    "var(--tc-bg-chat);";
constexpr const char* kLoading =
    "flex: 1; display: flex; align-items: center; justify-content: center; color: var(--tc-text-secondary);";
constexpr const char* kError =
    "flex: 1; display: flex; align-items: center; justify-content: center; color: #FF3B30; padding: 24px; "
    "text-align: center; font-size: 13px;";
constexpr const char* kScroll =
    "flex: 1; min-height: 0; overflow-y: auto; -webkit-overflow-scrolling: touch; touch-action: pan-y; "
    "overscroll-behavior: contain;";
constexpr const char* kInputLine =
    "display: flex; align-items: center; gap: 8px; padding: 10px 14px; border-top: 1px solid "
    "var(--tc-separator);";
constexpr const char* kInput =
    "flex: 1; box-sizing: border-box; padding: 10px 12px; border-radius: 10px; background: "
    "var(--tc-input-bg); "
    "color: var(--tc-text-secondary); border: 1px solid var(--tc-separator); outline: none; font-size: 14px;";

// Loads the roster of one group, or empties it outside a group; keyed by
// the group, so that another group loads again.
struct RosterLoaderProps {
  std::optional<std::string> group_id;
  bool operator==(const RosterLoaderProps&) const = default;
};

veltra::Element RosterLoader(const RosterLoaderProps& p) {
  veltra::use_effect([group_id = p.group_id] { le_group_roster_loader(group_id); });
  return veltra::empty();
}

message_row::RowHandles fresh_row_handles() {
  return {.selected_message = veltra::use_signal(message_row::kNoSelectedMessage),
          .menu_target = veltra::use_signal(std::int32_t{-1}),
          .pending_press = veltra::use_signal(std::optional<message_row::PendingPress>()),
          .jump_target = veltra::use_signal(std::optional<message_row::JumpTarget>()),
          .composer_text = veltra::use_signal(std::string()),
          .composer_focus = veltra::use_signal(false),
          .sender_card = veltra::use_signal(message_row::SenderCard{}),
          .shown_card = veltra::use_signal(std::optional<brainrot_catalog::BrainrotCatalogEntry>()),
          .attach_menu_open = veltra::use_signal(false),
          .brainrot_popup_open = veltra::use_signal(false),
          .open_chat = veltra::use_signal(std::optional<std::string>()),
          .peer_name = veltra::use_signal(std::string()),
          .clock_ms = veltra::use_signal([] { return models::now_unix_ms(); }),
          .age_clocks = {.minute = veltra::use_signal([] { return models::now_unix_ms(); }),
                         .hour = veltra::use_signal([] { return models::now_unix_ms(); })}};
}

veltra::Element body(const LeInspectChatState& s, const message_list::MessageListProps& list) {
  if (s.loading.read()) return div({id("le-inspect-loading"), style(kLoading)}, "Loading\u2026");
  if (const auto& error = s.error.read()) return div({id("le-inspect-error"), style(kError)}, *error);
  return div({id("chat-messages-scroll"), style(kScroll)},
             veltra::component(message_list::MessageList, list));
}

// One conversation; keyed by its id, so that another one loads again.
veltra::Element Conversation(const LeInspectChatViewProps& p) {
  const LeInspectChatState s{.messages = veltra::use_signal([] { return ChatMessageList{}; }),
                             .loading = veltra::use_signal(true),
                             .error = veltra::use_signal(std::optional<std::string>())};
  message_list::MessageListProps list{
      .chat_id = p.chat_id,
      .chat_title = p.title,
      .group_id = "",
      .messages = s.messages,
      .window = veltra::use_signal(RowWindow{.count = std::numeric_limits<std::uint32_t>::max()}),
      .older_cursor = veltra::use_signal(std::uint64_t{0}),
      .read_mark = veltra::use_signal(std::optional<std::uint32_t>()),
      .hide_unread_divider = false,
      .is_home_feed = false,
      .is_group = p.group_id.has_value(),
      .can_post = false,
      .handles = fresh_row_handles(),
      .row_actions = {}};
  veltra::use_effect([chat_id = p.chat_id, s] { le_chat_messages_loader(chat_id, s); });
  // The rows' ages move on while the conversation stays open.
  veltra::use_effect([clocks = list.handles.age_clocks] {
    veltra::spawn([clocks] { return message_row::run_age_clocks(clocks); });
  });
  return body(s, list);
}

}  // namespace

veltra::Element LeInspectChatView(const LeInspectChatViewProps& p) {
  components::AppTopBarProps bar;
  bar.title = p.title;
  bar.show_back = true;
  bar.on_back = p.on_back;
  bar.back_id = "le-inspect-back";
  return div({id("screen-le-inspect-chat"), attr("data-chat-id", p.chat_id),
              p.group_id ? attr("data-group-id", *p.group_id) : Attr::nothing(), style(kScreen)},
             veltra::component(components::AppTopBar, std::move(bar)),
             veltra::component(Conversation, p, "le-inspect-" + p.chat_id),
             div({style(kInputLine)}, input({id("le-inspect-input"), type("text"), readonly(true), value(""),
                                             placeholder(kReadOnlyPlaceholder), style(kInput)})),
             veltra::component(RosterLoader, {.group_id = p.group_id},
                               p.group_id ? "le-roster-" + *p.group_id : std::string("le-roster-none")));
}

}  // namespace tavik::chat_view::le_inspect_view
