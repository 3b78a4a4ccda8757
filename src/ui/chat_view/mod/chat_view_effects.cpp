#include "src/ui/chat_view/mod/chat_view_effects.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <optional>
#include <set>
#include <utility>

#include "src/models/clock.h"
#include "src/models/white_space.h"
#include "src/ui/chat_local/dm_chat_ids.h"
#include "src/ui/chat_messages_api/account/profile_cache.h"
#include "src/ui/chat_messages_api/dm_routes/dm_genesis.h"
#include "src/ui/chat_messages_api/dm_routes/dm_peer_name.h"
#include "src/ui/chat_messages_api/pending_handover.h"
#include "src/ui/chat_view/composer/composer.h"
#include "src/ui/chat_view/conversation/conversation.h"
#include "src/ui/chat_view/history_sync/chat_side_loads.h"
#include "src/ui/chat_view/home_menu/home_menu.h"
#include "src/ui/chat_view/message_list/message_list.h"
#include "src/ui/chat_view/message_menu/message_menu.h"
#include "src/ui/chat_view/mod/chat_view_effects_trace.h"
#include "src/ui/chat_view/mod/globals/chat_view_globals.h"
#include "src/ui/chat_view/mod/menu_answers.h"
#include "src/ui/groups_api/group_lists.h"
#include "src/ui/groups_api/group_record_refresh.h"
#include "src/ui/groups_api/searched_communities.h"
#include "src/ui/groups_api/server_group_ids.h"
#include "src/ui/local_store/last_opened.h"
#include "src/ui/state/group_config_sync/channel_access_refresh.h"
#include "src/ui/state/group_config_sync/group_config_load.h"
#include "src/ui/state/group_lifecycle/group_merge.h"
#include "src/ui/state/group_lifecycle/pending_group_creates.h"
#include "src/ui/state/group_members/group_members.h"
#include "src/ui/state/identity/identity.h"
#include "src/ui/state/ui_flags/ui_flags.h"
#include "veltra/spawn.h"
#include "veltra/time.h"
#include "veltra/vdom/global_state.h"
#include "veltra/vdom/hooks.h"

namespace tavik::chat_view {

namespace {

std::string lower_ascii(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

// The message count the bottom pin saw last; a chat not yet pinned pins.
struct PinState {
  bool initialised = false;
  std::size_t count = 0;
  bool operator==(const PinState&) const = default;
};

std::int64_t message_time_ms(const wire::ChatMessage& m) {
  const std::int64_t seconds = std::max<std::int64_t>(m.sent_at_ts(), 0);
  if (seconds > std::numeric_limits<std::int64_t>::max() / 1000)
    return std::numeric_limits<std::int64_t>::max();
  return seconds * 1000;
}

bool is_target(const wire::ChatMessage& m, std::uint64_t target) {
  return m.id() == target ||
         (m.has_server_message_id() && static_cast<std::uint64_t>(m.server_message_id()) == target);
}

// The index of the first message that is the target.
std::optional<std::size_t> target_index(const std::vector<wire::ChatMessage>& list, std::uint64_t target) {
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (is_target(list[i], target)) return i;
  }
  return std::nullopt;
}

void use_open_group_mark(const std::string& group_id) {
  const std::string group(models::trim_white_space(group_id));
  veltra::use_effect([group] {
    detail::trace_effect("open group mark");
    if (OPEN_CHAT_GROUP_ID.peek() != group) OPEN_CHAT_GROUP_ID.set(group);
  });
  // Another view may have written its own group since; that one stays.
  veltra::use_drop([group] {
    if (!group.empty() && OPEN_CHAT_GROUP_ID.peek() == group) OPEN_CHAT_GROUP_ID.set(std::string());
  });
}

// The bottom pin: on open, and as the list grows while the window ends at
// the newest rows.
void use_bottom_pin(const ChatViewProps& p, const ChatViewState& s) {
  const auto pin = veltra::use_signal(PinState{});
  veltra::use_effect([s, pin, focused = p.focus_message_id.has_value()] {
    detail::trace_effect("bottom pin");
    const std::string key = s.conversation.chat_key.read();
    const std::size_t count = s.conversation.messages.read().items.size();
    const PinState seen = pin.peek();
    // A chat opened on a message is placed by the target scroll alone, and a
    // window moved off the newest rows has nothing new at its bottom.
    const bool due = !focused && (!seen.initialised || count > seen.count) && !s.render_window.peek().last;
    pin.set(PinState{true, count});
    if (!due) return;
    if (key == "home") {
      message_list::run_home_bottom_pin();
    } else {
      message_list::run_bottom_pin();
    }
  });
}

// Moves the rendered window onto the target message, then scrolls to it once
// for each target set.
void use_target_scroll(const ChatViewState& s) {
  veltra::use_effect([s] {
    detail::trace_effect("target window");
    const auto& list = s.conversation.messages.read().items;
    const RowWindow window = s.render_window.read();
    const std::optional<std::uint64_t> target = s.focus_target.read();
    if (!target || s.focus_reached.peek()) return;
    const auto i = target_index(list, *target);
    if (!i || span_in(list, window).contains(*i)) return;
    s.render_window.set(window_showing(list, span_around(list.size(), *i)));
  });
  veltra::use_effect([s] {
    detail::trace_effect("target scroll");
    const auto& list = s.conversation.messages.read().items;
    const RowWindow window = s.render_window.read();
    const std::optional<std::uint64_t> target = s.focus_target.read();
    if (s.focus_reached.read() || !target) return;
    const auto i = target_index(list, *target);
    if (!i || !span_in(list, window).contains(*i)) return;
    s.focus_reached.set(true);
    message_list::run_scroll_to_target(*target);
  });
}

// A chat opened to reply to its focus message (from a Home line): the reply
// bar on it, once, as soon as the message is in the list.
void use_reply_to_focus(const ChatViewProps& p, const ChatViewState& s) {
  const auto& replied = veltra::use_hook([] { return std::make_shared<bool>(false); });
  const std::optional<std::uint64_t> target = p.reply_to_focus ? p.focus_message_id : std::nullopt;
  veltra::use_effect([s, target, replied, chat_id = p.chat_id, title = p.title, is_group = p.is_group] {
    detail::trace_effect("reply to focus");
    const auto& list = s.conversation.messages.read().items;
    if (!target || *replied) return;
    const auto found = std::ranges::find_if(list, [&](const wire::ChatMessage& m) {
      return m.has_server_message_id() && static_cast<std::uint64_t>(m.server_message_id()) == *target;
    });
    if (found == list.end()) return;
    *replied = true;
    reply_to_message(s, menu_author_label(chat_id, title, is_group, &*found), *found);
  });
}

// Profiles of the DM's peer (by the title) and of the senders named in the
// list, each asked for at most once in this run.
void use_sender_profiles(const ChatViewProps& p, const ChatViewState& s,
                         const std::shared_ptr<conversation::OpenRecord>& open) {
  const auto& gone_through = veltra::use_hook([] { return std::make_shared<std::uint64_t>(0); });
  veltra::use_effect([s, open, gone_through, title = p.title, is_group = p.is_group] {
    detail::trace_effect("sender profiles");
    const std::string key = s.conversation.chat_key.read();
    const auto& list = s.conversation.messages.read().items;
    std::vector<std::string> keys;
    if (!is_group && key != "home" && key != "self") keys.push_back(profile_lookup_key(title));
    auto& seen = SEEN_SENDER_NAMES.get();
    // A merge names no sender: after one into the list gone through last,
    // there is no new name to find.
    const bool merged_only = conversation::merged_from(open->merged, *gone_through, list);
    *gone_through = list.stamp();
    for (const auto& m : list) {
      if (merged_only) break;
      if (m.is_outgoing() || !m.has_sender_name() || m.sender_name().empty()) continue;
      if (!seen.insert(m.sender_name()).second) continue;
      std::string name_key = profile_lookup_key(m.sender_name());
      if (name_key != "member") keys.push_back(std::move(name_key));
    }
    auto& requested = REQUESTED_PROFILE_KEYS.get();
    for (auto& k : keys) {
      if (k.empty() || requested.contains(k) || api::cached_profile_lookup(k)) continue;
      requested.insert(k);
      veltra::spawn([k] { return history_sync::lookup_account_by_username(k); });
    }
  });
}

// A DM's title: the name its phone genesis recorded, else the peer's cached
// display name, else the peer's profile fetched into it.
void use_peer_title(const ChatViewProps& p, const ChatViewState& s) {
  veltra::use_effect([s, is_group = p.is_group] {
    detail::trace_effect("peer title");
    const std::string key = s.conversation.chat_key.read();
    if (is_group || key.empty() || key == "home" || key == "self") return;
    const auto genesis = api::dm_genesis_for(key);
    const std::optional<std::string> peer = dm_peer_id(key);
    if (genesis && lower_ascii(genesis->method()).find("phone") != std::string::npos &&
        !models::trim_white_space(genesis->peer_display()).empty()) {
      s.peer_display_name.set(api::dm_peer_display_name(key, peer.value_or(key)));
      return;
    }
    if (!peer) return;
    auto cached = api::cached_profile(*peer);
    if (!cached) cached = api::cached_profile_lookup(*peer);
    if (cached && !models::trim_white_space(cached->display_name()).empty()) {
      s.peer_display_name.set(cached->display_name());
      return;
    }
    veltra::spawn([peer = *peer, target = s.peer_display_name] {
      return history_sync::lookup_account_name_into(peer, target);
    });
  });
}

// The page's watch on the list's top, while the view lives.
struct ListTopWatch {
  std::shared_ptr<veltra::ScriptEvaluator> script;
  // The page waits for an answer to its "older" or "newer".
  bool asked = false;
  // A request was taken; the answer goes once it has settled. The window
  // and cursor when it was taken tell what it brought.
  bool settling = false;
  RowWindow window_then;
  std::uint64_t cursor_then = 0;

  void take(const RowWindow& window, std::uint64_t cursor) {
    settling = true;
    window_then = window;
    cursor_then = cursor;
  }
  void answer(bool grown, bool more) {
    asked = false;
    settling = false;
    if (script) (void)script->send(message_list::list_top_answer(grown, more));
  }
};

// The reader reaching the window's top asks the conversation for older
// rows (the ones its list holds above the window, then the older page). The
// reader reaching the bottom of a window moved up: the newer rows the list
// holds. The page's watch keeps the reader's row where it is until it is
// answered.
void use_older_history(const ChatViewState& s, const std::shared_ptr<ListTopWatch>& watch) {
  veltra::use_effect([s, watch] {
    detail::trace_effect("list top watch");
    watch->script = message_list::start_list_top_watch();
    veltra::spawn([s, watch, script = watch->script]() -> veltra::Task<void> {
      while (auto said = co_await script->recv()) {
        if (*said == "newer") {
          watch->asked = true;
          const auto& list = s.conversation.messages.peek().items;
          const RowWindow window = s.render_window.peek();
          const RowWindow moved =
              window_showing(list, span_newer(span_in(list, window), list.size(), kWindowStep));
          if (moved == window || watch->settling) {
            if (!watch->settling) watch->answer(false, false);
            continue;
          }
          watch->take(window, s.conversation.history_cursor.peek());
          s.render_window.set(moved);
          continue;
        }
        if (*said != "older") continue;
        watch->asked = true;
        conversation::ask_older_page(s.conversation);
      }
    });
  });
  veltra::use_drop([watch] {
    if (watch->script) (void)watch->script->send(message_list::list_top_stop());
  });
  // Answered once the taken request has settled and what it brought is
  // rendered.
  veltra::use_effect([s, watch] {
    detail::trace_effect("list top answer");
    const bool requested = s.conversation.older_page_request.read();
    const bool loading = s.conversation.loading_older.read();
    const RowWindow window = s.render_window.read();
    const std::uint64_t cursor = s.conversation.history_cursor.read();
    if (!watch->settling || requested || loading) return;
    const bool grown = window != watch->window_then;
    watch->answer(grown, !grown && cursor != watch->cursor_then && cursor != 0);
  });
}

}  // namespace

std::string profile_lookup_key(std::string_view name) {
  std::string key = lower_ascii(name);
  std::replace(key.begin(), key.end(), ' ', '_');
  return key;
}

std::optional<std::string> dm_peer_id(std::string_view chat_key) { return chat_local::dm_peer_id(chat_key); }

std::optional<std::string> effect_chat(std::string_view chat_key) {
  return conversation::store_chat(chat_key);
}

bool menu_clock_due(const std::vector<wire::ChatMessage>& messages, std::int32_t menu_target,
                    std::int64_t now_ms) {
  if (menu_target < 0) return false;
  for (auto it = messages.rbegin(); it != messages.rend(); ++it) {
    const std::int64_t t = message_time_ms(*it);
    const bool old = t >= 1 && now_ms - t >= kMenuClockRecentMs;
    if (old) return false;
    if (it->id() == static_cast<std::uint32_t>(menu_target)) return true;
  }
  return false;
}

void use_creation_effects(const ChatViewProps& p) {
  veltra::use_effect([] {
    detail::trace_effect("composer autosize");
    install_composer_autosize();
  });
  veltra::use_effect([group = std::string(models::trim_white_space(p.group_id))] {
    detail::trace_effect("group state start");
    if (group.empty()) return;
    group_config_sync::ensure_group_config(group);
    group_config_sync::refresh_channel_access(group);
  });
  use_open_group_mark(p.group_id);
  veltra::use_effect([chat_id = p.chat_id] {
    detail::trace_effect("open time");
    local_store::mark_chat_opened(chat_id);
  });
}

void use_chat_view_effects(const ChatViewProps& p, const ChatViewState& s) {
  veltra::use_effect([s] {
    detail::trace_effect("creation reset");
    s.render_window.set(RowWindow{});
    s.last_target_request.set(std::nullopt);
    s.focus_reached.set(false);
  });

  // A notice another screen left for this chat.
  veltra::use_effect([s] {
    detail::trace_effect("pending hand-over");
    const std::string key = s.conversation.chat_key.read();
    const auto& pending = api::PENDING_HANDOVER.read();
    const auto entry = pending.find(key);
    if (key.empty() || entry == pending.end()) return;
    s.handover_notice.set(entry->second);
    api::PENDING_HANDOVER.with_mut([&](api::PendingHandovers& all) { all.erase(key); });
  });
  // The Home menu's dialogs: the dial country and the Add Friend search.
  home_menu::use_home_menu_effects(s.home_menu, detail::trace_effect);
  // A group loads its first members page, and a group created on this
  // device that the service takes while its view is open gets the members
  // the device recorded for it meanwhile, as the retried create at start does.
  group_info::use_group_info_effects(s.group_info, p.is_group,
                                     std::string(models::trim_white_space(p.group_id)), detail::trace_effect);

  // The lists of "home" and of held own notes come from the parent screen:
  // the conversation shows the one given whenever it or the shown one changes.
  veltra::use_effect([s, chat_id = p.chat_id] {
    detail::trace_effect("given list sync");
    const auto& given = s.preloaded_shared.read();
    (void)s.conversation.messages.read();
    if ((chat_id != "home" && chat_id != "self") || !given) return;
    conversation::show_given_list(s.conversation, *given);
  });
  veltra::use_effect([s, is_group = p.is_group] {
    detail::trace_effect("friend events");
    const std::string key = s.conversation.chat_key.read();
    if (is_group || key == "self" || !effect_chat(key)) return;
    veltra::spawn([] { return history_sync::load_friend_events(); });
  });

  // The rows' ages move on while the chat stays open.
  veltra::use_effect([clocks = s.age_clocks] {
    detail::trace_effect("age clock");
    veltra::spawn([clocks] { return message_row::run_age_clocks(clocks); });
  });
  // Time-limited menu entries re-evaluate while the menu is open on a
  // message younger than two minutes. The clock runs only then: a menu
  // closed, moved to another message or open on an older one ends it, so a
  // view at rest has nothing waking it.
  const auto& menu_clock = veltra::use_hook([] { return std::make_shared<std::uint64_t>(0); });
  veltra::use_effect([s, menu_clock] {
    detail::trace_effect("menu clock");
    const std::int32_t target = s.message_menu.menu_target.read();
    const std::uint64_t run = ++*menu_clock;
    if (target < 0) return;
    veltra::spawn([s, menu_clock, target, run]() -> veltra::Task<void> {
      for (;;) {
        co_await veltra::sleep(kMenuClockIntervalMs);
        if (*menu_clock != run) co_return;
        const std::int64_t now = models::now_unix_ms();
        if (!menu_clock_due(s.conversation.messages.peek().items, target, now)) co_return;
        s.clock_ms.set(now);
      }
    });
  });

  // The conversation's record of this view: what it knows of the open list.
  const auto& open = veltra::use_hook([&] {
    auto record = conversation::open_record_of(s.conversation.messages);
    return record ? record : std::make_shared<conversation::OpenRecord>();
  });
  use_sender_profiles(p, s, open);
  use_peer_title(p, s);
  // The conversation's own effects: its storage, pages, subscription and
  // loads, live merges and read marks. It tells the page's watch on the
  // list's top what became of the older rows the watch asked for.
  const auto& watch = veltra::use_hook([] { return std::make_shared<ListTopWatch>(); });
  conversation::use_open_conversation(
      s.conversation,
      {.window = {s.render_window, s.last_target_request},
       .focus_message_id = p.focus_message_id,
       .trace = detail::trace_effect,
       .older_taken = [watch](const RowWindow& shown, std::uint64_t cursor) { watch->take(shown, cursor); },
       .older_waits =
           [watch] {
             if (watch->asked && !watch->settling) watch->answer(false, false);
           }});
  use_bottom_pin(p, s);
  use_target_scroll(s);
  use_reply_to_focus(p, s);
  use_older_history(s, watch);

  veltra::use_effect([group_id = p.group_id] {
    detail::trace_effect("group record refresh");
    veltra::spawn([group_id] { return refresh_group_record(group_id); });
  });

  // A chat a row asked for (a mention's direct chat) opens through the shell.
  veltra::use_effect([s, open = p.callbacks.on_open_chat] {
    detail::trace_effect("row open chat");
    std::optional<std::string> chat = s.open_chat.read();
    if (!chat) return;
    s.open_chat.set(std::nullopt);
    open(std::move(*chat), std::string());
  });
  // The window follows the newest rows while the reader is there.
}

veltra::Task<void> refresh_group_record(std::string group_id) {
  const std::string group(models::trim_white_space(group_id));
  if (group.empty()) co_return;
  const std::string own = identity::signed_in_account_id().value_or(std::string());
  // A group the server has listed as the user's is kept fresh by that list.
  if (!group_members::is_group_member_cached(group, own) ||
      groups_api::group_kind_of(group) == groups_api::GroupKind::Member ||
      !groups_api::is_valid_name_text(group))
    co_return;
  auto answer = co_await groups_api::fetch_group_record(group);
  if (answer) {
    if (models::trim_white_space(answer->record.group_id) != group) {
      groups_api::bump_group_epoch(group);
      co_return;
    }
    group_lifecycle::merge_server_groups({answer->record});
    if (answer->epoch) groups_api::store_group_epoch(group, *answer->epoch);
    co_return;
  }
  const auto kind = answer.error().kind;
  if (kind == api::ApiError::Kind::Forbidden || kind == api::ApiError::Kind::NotFound)
    groups_api::bump_group_epoch(group);
}

}  // namespace tavik::chat_view
