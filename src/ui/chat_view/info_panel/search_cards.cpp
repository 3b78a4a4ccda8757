#include "src/ui/chat_view/info_panel/search_cards.h"

#include <utility>

#include <fmt/format.h>

#include "src/models/white_space.h"
#include "src/ui/body_markers/preview.h"
#include "src/ui/body_markers/voice_marker.h"
#include "src/ui/chat_view/message_row/message_row.h"
#include "src/ui/components/avatar/avatar.h"
#include "src/ui/components/icons.h"
#include "src/ui/profile/own_profile.h"
#include "src/ui/state/device_time/time_texts.h"
#include "src/ui/state/identity/identity.h"
#include "veltra/vdom/html.h"

namespace tavik::chat_view::info_panel {

namespace {

constexpr const char* kCard = "padding: 10px 12px; border-bottom: 0.5px solid {};";
constexpr const char* kHeader =
    "display: flex; align-items: center; gap: 4px; margin-bottom: 6px; font-size: 12px; font-weight: 600; "
    "color: {};";
constexpr const char* kHashBox = "width: 14px; height: 14px;";
constexpr const char* kRow = "display: flex; align-items: flex-start; gap: 10px;";
constexpr const char* kAvatarHolder = "cursor: pointer; flex-shrink: 0;";
constexpr const char* kColumn = "flex: 1; min-width: 0;";
constexpr const char* kLine = "display: flex; align-items: baseline; gap: 6px;";
constexpr const char* kName = "font-size: 14px; font-weight: 600; color: {}; cursor: pointer;";
constexpr const char* kTime = "font-size: 11px; color: {};";
constexpr const char* kPreview = "font-size: 14px; color: {}; margin-top: 2px;";
constexpr const char* kGrey = "#949BA4";

std::string_view sender_of(const wire::ChatMessage& m) { return models::trim_white_space(m.sender_id()); }

}  // namespace

SearchCardText search_card_text(const SearchCardContext& c, const wire::ChatMessage& m) {
  SearchCardText t;
  t.header = c.is_group ? c.chat_title : "Direct Message";
  if (m.is_outgoing()) {
    t.sender = profile::display_name_or_you();
  } else if (c.is_group) {
    t.sender = message_row::group_sender_name(m, c.group_id);
  } else {
    t.sender = c.chat_title;
  }
  // The row's own age text: the stored label ("now" for a send) would stay as
  // it was when the message came.
  t.time = m.sent_at_ts() > 0 ? device_time::format_time_ago(m.sent_at_ts()) : m.time();
  t.preview = body_markers::chat_preview_text(m.text());
  if (auto transcript = body_markers::parse_base64_marker(m.text()))
    t.preview = fmt::format("{} \u2014 \u201c{}\u201d", t.preview, *transcript);
  return t;
}

void on_search_card_avatar(const SearchCardContext& c, const wire::ChatMessage& m) {
  if (m.is_outgoing()) return;
  c.sender_card.set({.display_name = search_card_text(c, m).sender,
                     .chat_id = c.chat_id,
                     .open = true,
                     .account_id = std::string(sender_of(m))});
}

void on_search_card_name(const SearchCardContext& c, const wire::ChatMessage& m) {
  if (m.is_outgoing() || sender_of(m).empty()) return;
  c.mention(std::string(sender_of(m)), search_card_text(c, m).sender);
}

void on_search_card_open(const SearchCardContext& c, const wire::ChatMessage& m, std::string_view chat) {
  const std::uint64_t target = m.has_server_message_id() && m.server_message_id() > 0
                                   ? static_cast<std::uint64_t>(m.server_message_id())
                                   : m.id();
  if (target == 0) return;
  c.open_hit(chat.empty() ? c.chat_id : std::string(chat), target);
}

veltra::Element search_card(const SearchCardContext& c, const wire::ChatMessage& m, std::string_view chat) {
  using namespace veltra::html;
  const SearchCardText t = search_card_text(c, m);
  std::string account(m.is_outgoing() ? identity::signed_in_account_id().value_or("") : sender_of(m));
  components::AvatarProps avatar{.name = t.sender, .account_id = std::move(account), .size = 36};
  return div(
      {attr("data-app-test", "search-card"), style(fmt::format(kCard, "var(--tc-separator)")),
       on_click([c, m, chat = std::string(chat)] { on_search_card_open(c, m, chat); })},
      div({style(fmt::format(kHeader, kGrey))},
          span({style(kHashBox), dangerous_inner_html(components::icon(components::Icon::Hash,
                                                                       {.size = 14, .color = "#999"}))}),
          span({}, t.header)),
      div({style(kRow)},
          div({attr("data-app-test", "search-card-avatar"), style(kAvatarHolder),
               on_click([c, m] { on_search_card_avatar(c, m); }, Propagation::Stop)},
              veltra::component(components::Avatar, std::move(avatar))),
          div({style(kColumn)},
              div({style(kLine)},
                  span({attr("data-app-test", "search-card-name"),
                        style(fmt::format(kName, "var(--tc-text-primary)")),
                        on_click([c, m] { on_search_card_name(c, m); }, Propagation::Stop)},
                       t.sender),
                  span({style(fmt::format(kTime, kGrey))}, t.time)),
              div({attr("data-app-test", "search-card-preview"), style(fmt::format(kPreview, "#DBDEE1"))},
                  t.preview))));
}

}  // namespace tavik::chat_view::info_panel
