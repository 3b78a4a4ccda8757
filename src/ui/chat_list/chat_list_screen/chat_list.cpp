#include "src/ui/chat_list/chat_list_screen/chat_list.h"

#include <fmt/format.h>

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

#include "src/models/fold_case.h"
#include "src/models/white_space.h"
#include "src/ui/body_markers/preview.h"
#include "src/ui/chat_list/chat_list_rows/chat_list_rows.h"
#include "src/ui/chat_list/chat_list_rows/hidden_peers.h"
#include "src/ui/chat_list/chat_list_screen/display_rows.h"
#include "src/ui/chat_list/chat_list_screen/global_search.h"
#include "src/ui/chat_list/chat_list_screen/own_search.h"
#include "src/ui/chat_list/chat_list_screen/row_action_header.h"
#include "src/ui/chat_list/chat_list_screen/search_area.h"
#include "src/ui/chat_list/chat_list_stores/archived_chats.h"
#include "src/ui/chat_list/chat_row/chat_row.h"
#include "src/ui/chat_list/dm_entries/chat_list_dm_entries.h"
#include "src/ui/chat_list/message_search_view/search_hits.h"
#include "src/ui/chat_local/dm_chat_ids.h"
#include "src/ui/chat_local/phone_number.h"
#include "src/ui/chat_messages_api/account/profile_cache.h"
#include "src/ui/chat_messages_api/dm_routes/dm_peer_hints.h"
#include "src/ui/components/app_top_bar.h"
#include "src/ui/components/avatar/avatar.h"
#include "src/ui/components/badges.h"
#include "src/ui/components/icons.h"
#include "src/ui/components/row_span.h"
#include "src/ui/components/server_card/server_card.h"
#include "src/ui/contacts/contact_joined/contact_joined.h"
#include "src/ui/groups_api/saved_messages.h"
#include "src/ui/presence_api/presence.h"
#include "src/ui/state/chat_open/dm_peer_numbers.h"
#include "src/ui/state/device_time/time_texts.h"
#include "src/ui/state/le_inspect_data/le_inspect_data.h"
#include "src/ui/state/le_mode/le_mode.h"
#include "src/ui/state/toast/le_refusal.h"
#include "src/ui/state/toast/toast.h"
#include "src/ui/state/user_content/saved_messages.h"
#include "veltra/spawn.h"
#include "veltra/vdom/document.h"
#include "veltra/vdom/global_state.h"
#include "veltra/vdom/hooks.h"
#include "veltra/vdom/html.h"

namespace tavik::chat_list {

namespace {

using veltra::Element;
using veltra::Signal;

constexpr const char* kScreen =
    "display: flex; flex-direction: column; flex: 1; min-height: 0; position: relative;";
constexpr const char* kScroll = "flex: 1; overflow-y: auto; padding-bottom: 76px;";
constexpr double kScrollBottomPaddingPx = 76;
// The visible height taken before the list's first scroll report says it.
constexpr double kChatListFirstVisiblePx = 920;
constexpr const char* kBackdrop = "position: absolute; inset: -9999px; z-index: 199;";
constexpr const char* kMenuCard =
    "position: absolute; top: calc(100% + 8px); right: 16px; z-index: 200; background: var(--tc-bg-primary); "
    "border-radius: 12px; box-shadow: 0 8px 24px rgba(0,0,0,0.35); min-width: 220px; overflow: hidden;";
constexpr const char* kMenuItem =
    "display: flex; align-items: center; gap: 12px; padding: 12px 16px; cursor: pointer; font-size: 15px;";
constexpr const char* kMenuSeparator = "height: 0.5px; background: var(--tc-separator);";
constexpr const char* kMenuIcon = "width: 20px; height: 20px; display: flex; flex-shrink: 0;";
constexpr const char* kTopArea = "position: relative;";
constexpr const char* kEmpty =
    "display: flex; flex-direction: column; align-items: center; padding: 60px 20px; gap: 12px;";
constexpr const char* kEmptyIcon = "width: 48px; height: 48px; color: var(--tc-text-secondary);";
constexpr const char* kEmptyTitle = "font-size: 16px; font-weight: 600;";
constexpr const char* kEmptyText = "font-size: 14px; text-align: center; color: var(--tc-text-secondary);";
constexpr const char* kItemRow =
    "display: flex; align-items: center; gap: 12px; padding: 8px 16px; cursor: pointer;";
constexpr const char* kItemBody = "flex: 1; min-width: 0; display: flex; flex-direction: column; gap: 2px;";
constexpr const char* kItemTitleLine = "display: flex; align-items: center; gap: 6px; min-width: 0;";
constexpr const char* kItemTitle = "font-size: 16px; font-weight: 600; min-width: 0;";
constexpr const char* kItemTime = "font-size: 13px; color: var(--tc-text-secondary);";
constexpr const char* kItemText = "font-size: 15px;";
constexpr const char* kJoinedLine = "font-size: 14px; color: var(--tc-text-secondary);";
constexpr const char* kDismiss =
    "width: 28px; height: 28px; border-radius: 50%; display: flex; align-items: center; justify-content: "
    "center; "
    "cursor: pointer; font-size: 18px; color: var(--tc-text-secondary); flex-shrink: 0;";

// The screen's own state, alive while it is mounted.
struct ScreenState {
  Signal<bool> view_menu_open;
  Signal<bool> saved_view;
  Signal<bool> archived_view;
  Signal<bool> blocked_view;
  Signal<bool> unread_view;
  Signal<std::set<std::string>> archived_chats;
  Signal<bool> pin_limit_open;
  chat_row::RowGestures gestures;
  SearchState search;
};

ScreenState use_screen_state() {
  return {.view_menu_open = veltra::use_signal(false),
          .saved_view = veltra::use_signal(false),
          .archived_view = veltra::use_signal(false),
          .blocked_view = veltra::use_signal(false),
          .unread_view = veltra::use_signal(false),
          .archived_chats = veltra::use_signal([] { return reload_archived_chats(); }),
          .pin_limit_open = veltra::use_signal(false),
          .gestures = {.pressing = veltra::use_signal(false),
                       .long_press_fired = veltra::use_signal(false),
                       .press_start_y = veltra::use_signal(0.0),
                       .press_number = veltra::use_signal(std::uint64_t{0}),
                       .menu_chat = veltra::use_signal(std::optional<std::string>{})},
          .search = {.user_filter = veltra::use_signal(UserFilter{}),
                     .filter_menu_open = veltra::use_signal(false),
                     .global = use_global_search(veltra::use_signal(std::string{}),
                                                 veltra::use_signal(SearchScope::OwnChats))}};
}

std::string trimmed_search(const ScreenState& s) {
  return std::string(models::trim_white_space(s.search.global.text.read()));
}

Element top_bar(const ChatListProps& p, const ScreenState& s) {
  components::AppTopBarProps bar;
  bar.show_back = true;
  if (s.saved_view.read()) {
    bar.title = "Saved Messages";
    bar.on_back = [s] { s.saved_view.set(false); };
  } else if (s.archived_view.read()) {
    bar.title = "Archived Chats";
    bar.on_back = [s] { s.archived_view.set(false); };
  } else if (s.blocked_view.read()) {
    bar.title = "Blocked";
    bar.on_back = [s] { s.blocked_view.set(false); };
  } else if (s.unread_view.read()) {
    bar.title = "Unread Messages";
    bar.on_back = [s] { s.unread_view.set(false); };
  } else {
    bar.title = "Chats List";
    bar.on_back = p.back;
    bar.right_icon = components::icon(components::Icon::More, {.size = 20});
    bar.show_right_icon = true;
    bar.on_right_icon = [s] { s.view_menu_open.set(!s.view_menu_open.peek()); };
  }
  return veltra::component(components::AppTopBar, std::move(bar));
}

Element menu_item(std::string id, std::string icon, std::string label, veltra::Callback<> run) {
  using namespace veltra::html;
  return div({veltra::html::id(std::move(id)), style(kMenuItem), on_click([run] { run(); })},
             span({style(kMenuIcon), dangerous_inner_html(std::move(icon))}), span(std::move(label)));
}

Element view_menu(const ChatListProps& p, const ScreenState& s) {
  using namespace veltra::html;
  if (!s.view_menu_open.read()) return veltra::empty();
  auto refuse_in_le = [](auto then) {
    return [then] {
      if (toast::refuse_in_le_mode()) return;
      then();
    };
  };
  auto close = [s] { s.view_menu_open.set(false); };
  std::vector<Element> items;
  auto add = [&](Element item) {
    if (!items.empty()) items.push_back(div({style(kMenuSeparator)}));
    items.push_back(std::move(item));
  };
  add(menu_item("chat-list-view-unread",
                components::icon(components::Icon::Unread, {.size = 20, .round = false}), "Unread Messages",
                refuse_in_le([s, close] {
                  close();
                  reset_search(s.search);
                  s.archived_view.set(false);
                  s.blocked_view.set(false);
                  s.unread_view.set(true);
                })));
  add(menu_item("chat-list-view-saved",
                components::icon(components::Icon::Bookmark, {.size = 20, .round = false}), "Saved Messages",
                [s, close] {
                  close();
                  s.saved_view.set(true);
                }));
  add(menu_item("chat-list-view-archived",
                components::icon(components::Icon::Archive, {.size = 20, .round = false}), "Archived Chats",
                refuse_in_le([s, close] {
                  close();
                  reset_search(s.search);
                  s.blocked_view.set(false);
                  s.archived_view.set(true);
                })));
  add(menu_item("chat-list-view-blocked",
                components::icon(components::Icon::Blocked, {.size = 20, .round = false}), "Blocked",
                refuse_in_le([s, close] {
                  close();
                  reset_search(s.search);
                  s.archived_view.set(false);
                  s.blocked_view.set(true);
                })));
  add(menu_item("chat-list-archive-whatsapp",
                components::icon(components::Icon::Download, {.size = 20, .round = false}),
                "WhatsApp Archive", [p, close] {
                  close();
                  p.open_whatsapp_archive();
                }));
  add(menu_item("chat-list-archive-telegram",
                components::icon(components::Icon::Download, {.size = 20, .round = false}),
                "Telegram Archive", [p, close] {
                  close();
                  p.open_telegram_archive();
                }));
  add(menu_item("chat-list-archive-wechat",
                components::icon(components::Icon::Download, {.size = 20, .round = false}), "WeChat Archive",
                [p, close] {
                  close();
                  p.open_wechat_archive();
                }));
  std::vector<Element> parts;
  parts.push_back(div({id("chat-list-view-backdrop"), style(kBackdrop), on_click(close)}));
  parts.push_back(div({id("chat-list-view-menu"), style(kMenuCard)}, std::move(items)));
  return veltra::fragment(std::move(parts));
}

Element empty_state(std::string id, std::string title, std::string text) {
  using namespace veltra::html;
  return div({veltra::html::id(std::move(id)), style(kEmpty)},
             div({style(kEmptyIcon),
                  dangerous_inner_html(components::icon(
                      components::Icon::Chat, {.size = 48, .stroke_width = "1.5", .round = false}))}),
             div({style(kEmptyTitle)}, std::move(title)), div({style(kEmptyText)}, std::move(text)));
}

struct SavedItem {
  std::string id;
  std::string chat_id;
  std::string title;
  std::string time;
  std::string preview;
  std::int64_t message_id = 0;
  bool is_group = false;
};

std::vector<SavedItem> saved_items() {
  std::vector<SavedItem> items;
  if (le_mode::is_le_mode_active()) {
    for (const wire::SavedMessage& m : le_inspect_data::LE_INSPECT_SAVED.read()) {
      items.push_back({std::to_string(m.message_id()), m.channel_id(), m.source_name(),
                       m.saved_at_ms() > 0 ? device_time::format_time_ago(m.saved_at_ms() / 1000) : "",
                       body_markers::chat_preview_text(m.body()), m.message_id(), m.is_group()});
    }
    return items;
  }
  for (const auto& m : user_content::SAVED_MESSAGES.read()) {
    items.push_back({std::to_string(m.message_id), m.channel_id, m.source_name,
                     m.saved_at_ms > 0 ? device_time::format_time_ago(m.saved_at_ms / 1000) : "",
                     body_markers::chat_preview_text(m.body), m.message_id, m.is_group});
  }
  return items;
}

Element saved_list(const ChatListProps& p, const ScreenState& s) {
  using namespace veltra::html;
  std::vector<SavedItem> items = saved_items();
  if (const std::string q = models::fold_case(trimmed_search(s)); !q.empty()) {
    std::erase_if(items, [&](const SavedItem& item) {
      return models::fold_case(item.title).find(q) == std::string::npos &&
             models::fold_case(item.time).find(q) == std::string::npos &&
             models::fold_case(item.preview).find(q) == std::string::npos;
    });
    if (items.empty()) {
      return empty_state("chat-list-empty-saved", "No Matching Saved Messages",
                         "Clear the search to see every saved message.");
    }
  }
  if (items.empty()) {
    return empty_state("chat-list-empty-saved", "No saved messages yet.",
                       "Long-press a message and tap Save Message to bookmark it here.");
  }
  std::vector<Element> rows;
  for (SavedItem& item : items) {
    auto open = [p, s, item] {
      s.saved_view.set(false);
      p.open_message({.chat_id = item.chat_id,
                      .label = item.title,
                      .group = std::nullopt,
                      .message_id = item.message_id});
    };
    Element kind = item.is_group ? veltra::component(components::GroupKindBadge, {.kind = item.chat_id})
                                 : veltra::empty();
    rows.push_back(div(
        {key("saved-" + item.id), class_("chat-list-saved-item"), style(kItemRow), on_click(std::move(open))},
        veltra::component(components::Avatar, {.name = item.title, .size = 48, .is_group = item.is_group}),
        div({style(kItemBody)},
            div({style(kItemTitleLine)}, span({class_("tc-nowrap-ellipsis"), style(kItemTitle)}, item.title),
                std::move(kind)),
            div({style(kItemTime)}, item.time), div({style(kItemText)}, item.preview))));
  }
  return div({id("chat-list-saved")}, std::move(rows));
}

Element joined_contacts(const ChatListProps& p) {
  using namespace veltra::html;
  const auto& joined = contacts::CONTACT_JOINED.read();
  if (joined.entries().empty()) return veltra::empty();
  std::vector<Element> rows;
  for (const auto& event : joined.entries()) {
    const std::string name =
        event.name().empty() ? chat_local::format_phone_number(event.phone()) : event.name();
    auto open = [p, event] {
      if (auto chat = chat_local::dm_chat_id_for_peer(event.account())) {
        std::string digits;
        for (char c : event.phone()) {
          if (c >= '0' && c <= '9') digits.push_back(c);
        }
        api::remember_dm_peer_hint(*chat, "phone number", digits, "");
        p.open_direct_chat(*chat, event.name());
      }
      contacts::dismiss_contact_joined(event.phone(), event.account());
    };
    auto dismiss = [event](veltra::MouseEvent& e) {
      e.stop_propagation();
      contacts::dismiss_contact_joined(event.phone(), event.account());
    };
    rows.push_back(
        div({key("joined-" + event.account()), class_("chat-list-joined"), style(kItemRow),
             on_click(std::move(open))},
            veltra::component(components::Avatar, {.name = name, .size = 48}),
            div({style(kItemBody)}, span({class_("tc-nowrap-ellipsis"), style(kItemTitle)}, name),
                div({style(kJoinedLine)}, "\U0001F4F1 has joined Tavik Chat \u2014 say hi \U0001F44B")),
            div({class_("chat-list-joined-dismiss"), style(kDismiss),
                 on_click(std::move(dismiss), Propagation::Stop)},
                "\u00D7")));
  }
  return div({id("chat-list-joined")}, std::move(rows));
}

// Whether a peer is online: the first presence entry that names the account
// by account id or by slug decides. The entries are indexed once per render,
// on the first row that asks, not walked once per row.
class PeerPresence {
 public:
  bool online(const std::string& account) {
    if (account.empty()) return false;
    if (!index_) {
      index_.emplace();
      for (const auto& [slug, presence] : presence::PRESENCE_CACHE.read().entries) {
        index_->emplace(presence.tavikaccountid(), presence.online());
        index_->emplace(slug, presence.online());
      }
    }
    const auto found = index_->find(account);
    return found != index_->end() && found->second;
  }

 private:
  std::optional<std::map<std::string, bool, std::less<>>> index_;
};

Element chat_row(const ChatListProps& p, const ScreenState& s, const DisplayRow& row,
                 PeerPresence& presence) {
  chat_row::ChatRowProps props;
  props.chat_id = row.chat_id;
  props.name = row.title;
  props.preview = row.preview;
  props.time_label = row.time_text;
  props.time_at = row.time_at;
  props.on_open_chat = p.open_direct_chat;
  props.on_open_group = p.open_chat;
  props.on_open_profile = [p](const chat_row::ProfileTarget& t) {
    p.navigate(t.name, t.second, t.online, t.account);
  };
  props.on_group_avatar = [](std::string chat_id, std::string name, std::string) {
    components::open_server_card(std::move(chat_id), std::move(name));
  };
  props.gestures = s.gestures;
  if (!row.is_group) {
    if (auto number = chat_open::peer_account_number(row.chat_id, row.title); number && *number > 0) {
      props.peer_account = static_cast<std::uint64_t>(*number);
      props.online = presence.online(chat_open::account_key_for(*number).value_or(""));
    }
  }
  props.unread = row.unread;
  props.pinned = row.pinned_by_default;
  props.is_group = row.is_group;
  return veltra::component(chat_row::ChatRow, std::move(props), row.chat_id);
}

std::set<std::string> archived_set(const ScreenState& s) {
  if (!le_mode::is_le_mode_active()) return s.archived_chats.read();
  std::set<std::string> archived;
  for (const auto& [chat, flags] : le_inspect_data::LE_INSPECT_CHAT_VIEW.read()) {
    if (flags.archived.value_or(false)) archived.insert(chat);
  }
  return archived;
}

Element message_results(const ChatListProps& p, const ScreenState& s, const OwnSearchCorpus& corpus) {
  auto open = [p](SearchHitTarget t) {
    p.open_message({.chat_id = t.chat_id, .label = t.title, .group = t.group, .message_id = t.message_id});
  };
  const GlobalSearch& g = s.search.global;
  if (g.scope.read() == SearchScope::OwnChats) {
    return veltra::component(
        OwnMessageSearchResults,
        {.hits = own_chats_search(corpus, models::fold_case(trimmed_search(s))), .on_open = std::move(open)});
  }
  if (le_mode::is_le_mode_active()) return veltra::empty();
  return veltra::component(GlobalMessageSearchResults, {.query = g.text.read(),
                                                        .hits = g.results.read(),
                                                        .error = g.error.read(),
                                                        .next_cursor = g.cursor.read(),
                                                        .loading = g.loading.read(),
                                                        .on_more = [g] { load_more_global_results(g); },
                                                        .on_open = std::move(open)});
}

// The rows the view keeps, in order, and where each begins; built again when
// the entries or what decides the view change, not at each scroll.
struct OrderedRows {
  std::shared_ptr<const std::vector<ChatListEntry>> entries;  // what `list` borrows from
  DisplayList list;
  std::vector<double> tops;
};

// Where the reader left the list, kept while signed in: Back from a chat and
// a return from another tab find it there. `rows_top` is where the rows
// begin in the scrolled content (below the contacts who joined, say).
struct ListPlace {
  double scroll_top = 0;
  double rows_top = 0;
  double visible = kChatListFirstVisiblePx;
  bool operator==(const ListPlace&) const = default;
};
veltra::GlobalState<ListPlace> CHAT_LIST_PLACE;

components::RowSpan drawn_span(const OrderedRows& ordered, const ListPlace& place) {
  return components::span_around(ordered.tops, place.scroll_top - place.rows_top, place.visible,
                                 kChatListPage, kChatListMarginPx);
}

// The place one scroll report gives. The rows are the scrolled content's
// last part, above only its bottom padding, so where they begin follows
// from the content's height and theirs.
ListPlace place_of(const veltra::ScrollEvent& e, double rows_height) {
  return {.scroll_top = e.scroll_top,
          .rows_top = std::max(0.0, e.scroll_height - kScrollBottomPaddingPx - rows_height),
          .visible = e.client_height};
}

// Once the list is on the page: it scrolls to the kept place.
void return_to_place(double scroll_top) {
  if (scroll_top <= 0) return;
  veltra::evaluate(fmt::format(
      "requestAnimationFrame(function () {{ const el = document.getElementById(\"chat-list-scroll\"); "
      "if (el) el.scrollTop = {}; }});",
      scroll_top));
}

// The drawn rows between spacers standing for the rows above and below.
Element row_list(const ChatListProps& p, const ScreenState& s, const OrderedRows& ordered,
                 components::RowSpan span) {
  using namespace veltra::html;
  std::vector<Element> lines;
  lines.reserve(span.last - span.first + 2);
  const auto& tops = ordered.tops;
  const std::size_t rows = ordered.list.rows.size();
  lines.push_back(
      components::row_spacer("data-chat-list-spacer", "above", tops[span.first], "data-rows", span.first));
  PeerPresence presence;
  for (const DisplayRow& row : display_rows(ordered.list, span.first, span.last))
    lines.push_back(chat_row(p, s, row, presence));
  lines.push_back(components::row_spacer("data-chat-list-spacer", "below", tops.back() - tops[span.last],
                                         "data-rows", rows - span.last));
  return div({id("chat-list-rows")}, std::move(lines));
}

ChatListViewFlags view_flags(const ScreenState& s) {
  return {
      .archived = s.archived_view.read(), .blocked = s.blocked_view.read(), .unread = s.unread_view.read()};
}

bool has_row(const std::vector<ChatListEntry>& entries, const std::optional<std::string>& id) {
  return id && std::ranges::any_of(entries, [&](const ChatListEntry& e) { return e.id == *id; });
}

}  // namespace

Element ChatList(const ChatListProps& p) {
  using namespace veltra::html;
  const ScreenState s = use_screen_state();
  const auto rows = veltra::use_memo(
      [] { return std::make_shared<const std::vector<ChatListEntry>>(build_chat_list_rows()); });
  use_global_search_runner(s.search.global);
  // The cached messages are decoded once per search, not once per keystroke.
  const auto own_search_on = veltra::use_memo([s] {
    return !models::trim_white_space(s.search.global.text.read()).empty() &&
           s.search.global.scope.read() == SearchScope::OwnChats && !s.saved_view.read();
  });
  const auto corpus = veltra::use_memo([rows, own_search_on] {
    return own_search_on.read() ? build_own_search_corpus(*rows.read()) : OwnSearchCorpus{};
  });
  // Likewise the reply filter reads the cached messages once, not per letter.
  const auto reply_filter_on =
      veltra::use_memo([f = s.search.user_filter] { return f.read().kind == UserFilterKind::ReplyTo; });
  const auto reply_labels = veltra::use_memo([rows, reply_filter_on] {
    return reply_filter_on.read() ? build_reply_labels(*rows.read()) : ReplyLabels{};
  });
  // The view's rows, filtered and ordered once per change of what decides
  // them; a scroll only maps and draws the rows around the reader's place.
  const auto ordered = veltra::use_memo([s, rows, reply_labels] {
    api::PROFILE_CACHE_VERSION.read();
    auto out = std::make_shared<OrderedRows>();
    out->entries = rows.read();
    const std::set<std::string> hidden = hidden_peer_ids(*out->entries);
    const std::set<std::string> archived = archived_set(s);
    out->list = build_display_list(*out->entries, {.query = models::fold_case(s.search.global.text.read()),
                                                   .excluded_dm_chats = &hidden,
                                                   .set_aside_chats = &archived,
                                                   .view = view_flags(s),
                                                   .user = s.search.user_filter.read(),
                                                   .reply_labels = &reply_labels.read()});
    out->tops = components::row_tops(out->list.rows.size(), kChatListRowHeightPx);
    return std::shared_ptr<const OrderedRows>(std::move(out));
  });

  // The saved view fetches the saved messages each time it opens.
  veltra::use_effect([saved = s.saved_view] {
    if (!saved.read()) return;
    veltra::spawn([]() -> veltra::Task<void> {
      auto fetched = co_await groups_api::fetch_saved_messages();
      if (fetched) user_content::SAVED_MESSAGES.set(std::move(*fetched));
    });
  });
  // Openers that know only a peer find its chat through these.
  veltra::use_effect([rows] {
    std::vector<ChatListDmEntry> entries;
    for (const ChatListEntry& e : *rows.read()) {
      if (!e.is_group && e.id != kSelfNotesEntryId && !e.alt_account_key.empty()) {
        entries.push_back({e.alt_account_key, e.id});
      }
    }
    CHAT_LIST_DM_ENTRIES.set(std::move(entries));
  });
  // Where the reader is: the place they left the list at, until a scroll
  // moves the drawn span.
  const auto place = veltra::use_signal([] { return *CHAT_LIST_PLACE; });
  veltra::use_effect([top = place.peek().scroll_top] { return_to_place(top); });

  api::PROFILE_CACHE_VERSION.read();
  const ChatListViewFlags view = view_flags(s);
  const std::shared_ptr<const OrderedRows> shown = ordered.read();
  const std::vector<ChatListEntry>& entries = *shown->entries;
  const std::set<std::string> archived = archived_set(s);
  const components::RowSpan span = drawn_span(*shown, place.read());

  const bool saved = s.saved_view.read();
  const bool searching = !trimmed_search(s).empty();
  std::vector<Element> content;
  if (searching && !saved && !view.archived && !view.blocked && !view.unread) {
    content.push_back(message_results(p, s, corpus.read()));
  }
  if (saved) content.push_back(saved_list(p, s));
  for (EmptyState& e : empty_states(view, shown->list)) {
    content.push_back(empty_state(std::move(e.id), std::move(e.title), std::move(e.text)));
  }
  if (!saved && !searching) content.push_back(joined_contacts(p));
  content.push_back(searching ? div({id("chat-list-rows")}) : row_list(p, s, *shown, span));

  const RowActionState actions{.menu_target = s.gestures.menu_chat,
                               .pin_limit_open = s.pin_limit_open,
                               .archived_chats = s.archived_chats};
  const bool header = !saved && has_row(entries, s.gestures.menu_chat.read());
  auto scrolled = [place, shown, span](veltra::ScrollEvent& e) {
    const ListPlace now = place_of(e, shown->tops.back());
    *CHAT_LIST_PLACE = now;
    if (drawn_span(*shown, now) != span) place.set(now);
  };
  return div(
      {id("screen-chat-list"), style(kScreen)},
      div({id("chat-list-top-bar"), style(kTopArea)},
          header ? row_action_header(actions, entries, archived) : top_bar(p, s), view_menu(p, s)),
      search_area(s.search), scope_tabs(s.search),
      div({id("chat-list-scroll"), style(kScroll), on_scroll(std::move(scrolled))}, std::move(content)),
      pin_limit_dialog(s.pin_limit_open), element("style", {}, chat_row::kChatRowStyleSheet));
}

}  // namespace tavik::chat_list
