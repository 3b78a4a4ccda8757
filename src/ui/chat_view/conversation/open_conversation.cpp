#include "src/ui/chat_view/conversation/open_conversation.h"

#include <algorithm>
#include <memory>
#include <string>
#include <utility>

#include "client_store/typed_access.h"
#include "src/ui/call_runtime/live_messages/live_messages.h"
#include "src/ui/chat_local/chat_cache.h"
#include "src/ui/chat_local/dm_chat_ids.h"
#include "src/ui/chat_view/conversation/gift_activity.h"
#include "src/ui/chat_view/conversation/history_pages.h"
#include "src/ui/chat_view/conversation/open_dm_room.h"
#include "src/ui/chat_view/history_sync/chat_side_loads.h"
#include "src/ui/local_store/proto/value_records.pb.h"
#include "src/ui/local_store/store_keys.h"
#include "src/ui/state/identity/identity.h"
#include "src/ui/state/signal_queue/refresh_tick.h"
#include "veltra/spawn.h"
#include "veltra/vdom/hooks.h"
#include "wire/frame_senders.h"

namespace tavik::conversation {

namespace {

// The chat whose newest page this view has on its way. The task holds a
// claim that gives it up however the task ends, even cancelled before it
// ever ran: a view closed within the turn it opened in leaves the chat's
// page free to load in the next view.
struct LatestPageAsk {
  std::optional<std::string> chat;
};

class LatestPageClaim {
 public:
  LatestPageClaim(std::shared_ptr<LatestPageAsk> ask, std::string chat)
      : ask_(std::move(ask)), chat_(std::move(chat)) {}
  LatestPageClaim(const LatestPageClaim&) = delete;
  LatestPageClaim& operator=(const LatestPageClaim&) = delete;
  ~LatestPageClaim() {
    if (ask_->chat == chat_) ask_->chat.reset();
    if (*LAST_HISTORY_REQUEST == chat_) LAST_HISTORY_REQUEST->reset();
  }

 private:
  std::shared_ptr<LatestPageAsk> ask_;
  std::string chat_;
};

using Trace = std::function<void(std::string_view)>;

void trace(const Trace& t, std::string_view name) {
  if (t) t(name);
}

// The list as stored under the chat's key, whenever it changes.
void use_storage(const Conversation& c, const std::shared_ptr<OpenRecord>& open, const Trace& t) {
  veltra::use_effect([c, open, t] {
    trace(t, "message storage");
    auto& saved = open->saved;
    const std::string key = c.chat_key.read();
    const auto& list = c.messages.read().items;
    const auto chat = store_chat(key);
    if (!chat) {
      saved.reset();
      return;
    }
    const std::uint64_t changes = c.messages.changes();
    // A list just loaded and not changed since is kept: saving it would
    // store what is stored.
    if (!pending_is_view_list(saved, *chat, changes) && !chat_local::keep_loaded_chat_messages(*chat, list))
      chat_local::save_chat_messages_local(*chat, list);
    saved = SavedList{*chat, chat_local::pending_list_stamp(*chat), changes};
  });
}

// The newest page, on open and after every refresh, unless this view's
// request for the chat is still in flight. Another view's request for it
// does not hold this one back: its answer sets that view's cursor, and this
// view would page nothing older without its own. A chat the live messages
// kept current since its last latest page opens without it. Then the page
// holding the message the chat was opened on, once per target.
void use_pages(const Conversation& c, const std::shared_ptr<OpenRecord>& open, const OpenView& view) {
  const auto& latest_ask = veltra::use_hook([] { return std::make_shared<LatestPageAsk>(); });
  veltra::use_effect([c, open, latest_ask, t = view.trace] {
    trace(t, "first history page");
    const std::string key = c.chat_key.read();
    (void)signal_queue::REFRESH_TICK.read();
    const auto chat = store_chat(key);
    if (!chat || is_unresolved_dm_chat(*chat)) return;
    if (std::exchange(open->opened_current, false)) return;
    if (latest_ask->chat == *chat) return;
    latest_ask->chat = *chat;
    LAST_HISTORY_REQUEST.get() = *chat;
    veltra::spawn([c, chat = *chat, claim = std::make_shared<LatestPageClaim>(latest_ask, *chat)] {
      return load_chat_history_page(c, chat);
    });
  });
  veltra::use_effect([c, window = view.window, target = view.focus_message_id, t = view.trace] {
    trace(t, "target load");
    const std::string key = c.chat_key.read();
    const auto& list = c.messages.read().items;
    // Peeked: a failed page clears it, and reading it would ask again at
    // once, for ever while the page keeps failing. The next change of the
    // list asks again instead.
    const auto& last = window.last_target_request.peek();
    if (!target || *target < kFirstServerMessageId || *target > INT64_MAX) return;
    const auto chat = store_chat(key);
    if (!chat || key == "self") return;
    const auto id = static_cast<std::int64_t>(*target);
    for (const auto& m : list) {
      if (m.has_server_message_id() && m.server_message_id() == id) return;
    }
    if (last && last->first == *chat && last->second == id) return;
    window.last_target_request.set(std::make_pair(*chat, id));
    veltra::spawn([c, window, chat = *chat, id] { return load_history_around(c, window, chat, id); });
  });
}

// An older-page request: the rows the list holds above the view's window
// come first, then the page older than the cursor (once the cursor is
// known; never for "home" or the own notes).
void use_older_pages(const Conversation& c, const OpenView& view) {
  veltra::use_effect([c, render_window = view.window.render_window, taken = view.older_taken,
                      waits = view.older_waits, t = view.trace] {
    trace(t, "older page");
    const bool requested = c.older_page_request.read();
    const bool loading = c.loading_older.read();
    const std::uint64_t cursor = c.history_cursor.read();
    const std::string key = c.chat_key.read();
    if (!requested || loading) return;
    const auto& list = c.messages.peek().items;
    const chat_view::RowWindow window = render_window.peek();
    const chat_view::RowSpan shown = chat_view::span_in(list, window);
    const auto chat = store_chat(key);
    const bool can_fetch = chat && key != "self" && cursor != 0 && cursor <= INT64_MAX;
    if (shown.begin == 0 && !can_fetch) {
      // Nothing to show yet: the request waits for a cursor.
      if (waits) waits();
      return;
    }
    // Taken: the reader asks again on reaching the top again.
    c.older_page_request.set(false);
    if (taken) taken(window, cursor);
    if (shown.begin > 0) {
      render_window.set(chat_view::window_showing(list, chat_view::span_older(shown, kOlderPageLimit)));
      return;
    }
    c.loading_older.set(true);
    veltra::spawn([c, render_window, chat = *chat, cursor] {
      return load_older_history(c, render_window, chat, static_cast<std::int64_t>(cursor));
    });
  });
}

// The service's side of the open chat: its subscription, a group's pins,
// the own reactions.
void use_side_loads(const Conversation& c, const std::shared_ptr<OpenRecord>& open, const Trace& t) {
  veltra::use_effect([c, t] {
    trace(t, "subscription");
    if (const auto chat = store_chat(c.chat_key.read())) wire::send_subscribe_frame(*chat);
  });
  veltra::use_effect([c, t, is_group = open->is_group] {
    trace(t, "pins");
    const std::string key = c.chat_key.read();
    if (!is_group || key == "self") return;
    if (const auto chat = store_chat(key))
      veltra::spawn([chat = *chat] { return history_sync::load_pins(chat); });
  });
  veltra::use_effect([c, t] {
    trace(t, "reactions load");
    const std::string key = c.chat_key.read();
    if (key == "self") return;
    if (const auto chat = store_chat(key))
      veltra::spawn([chat = *chat] { return history_sync::load_my_reactions(chat); });
  });
}

// What the user saw is read: the highest local id as the chat's last-seen
// mark, the newest server id reported, and, when the view goes, the chat
// counted as opened then. The key is kept aside for the close: the view's
// signals are gone by then. A close that follows a sign-out writes nothing
// into the next account's store.
void use_read_marks(const Conversation& c, const std::shared_ptr<OpenRecord>& open, const Trace& t) {
  const auto& open_key = veltra::use_hook([] { return std::make_shared<std::optional<std::string>>(); });
  veltra::use_effect([c, open_key, t] {
    trace(t, "open key");
    *open_key = store_chat(c.chat_key.read());
  });
  veltra::use_drop([open_key, open, account = identity::signed_in_account_id()] {
    if (identity::signed_in_account_id() != account) return;
    mark_read(*open, open_key->value_or(open->chat_id), std::nullopt);
  });
  veltra::use_effect([c, open, t] {
    trace(t, "last seen");
    const std::string key = c.chat_key.read();
    const auto& list = c.messages.read().items;
    if (list.empty()) return;
    const auto chat = store_chat(key);
    if (!chat) return;
    // A list the last merge left: that merge knows its highest local id.
    std::uint32_t highest = 0;
    if (open->merged.left(list.stamp())) {
      highest = open->merged.facts.max_local_id;
    } else {
      for (const auto& m : list) highest = std::max(highest, m.id());
    }
    store::I64Value mark;
    mark.set_value(highest);
    app_client_store::set_value(local_store::last_seen_key(*chat), mark);
    // What the view shows is read, also what came while the chat was closed
    // and no page brings anew: the service hears of the newest message (a
    // mark it heard already is not sent again), so the next sign-in and the
    // peer know it.
    for (std::size_t i = list.size(); i-- > 0;) {
      if (list[i].server_message_id() < 1) continue;
      mark_read(*open, *chat, list[i].server_message_id());
      break;
    }
  });
}

}  // namespace

bool is_unresolved_dm_chat(std::string_view chat_key) {
  return chat_key.starts_with(chat_local::kPeerDmChatIdPrefix);
}

void use_open_conversation(const Conversation& c, const OpenView& view) {
  const auto& open = veltra::use_hook([&] {
    auto record = open_record_of(c.messages);
    return record ? record : std::make_shared<OpenRecord>();
  });
  const Trace& t = view.trace;
  // A direct message opened before its room was known looks the room up.
  veltra::use_effect([c, t] {
    trace(t, "dm route");
    const std::string key = c.chat_key.read();
    if (!is_unresolved_dm_chat(key)) return;
    veltra::spawn([c, key] { return resolve_open_dm_room(c, key); });
  });
  veltra::use_effect([c, t, is_group = open->is_group] {
    trace(t, "gift activity");
    const std::string key = c.chat_key.read();
    const auto& list = c.messages.read().items;
    if (key.empty() || key == "home" || key == "self") return;
    chat_view::log_chat_gift_activity(key, list, is_group);
  });
  use_storage(c, open, t);
  use_pages(c, open, view);
  use_older_pages(c, view);
  use_side_loads(c, open, t);
  // Messages the realtime channel delivered for this chat, merged into the
  // open list.
  veltra::use_effect([c, t] {
    trace(t, "inbound merge");
    const std::string key = c.chat_key.read();
    const auto& live = call_runtime::LIVE_MESSAGES.read();
    const auto chat = store_chat(key);
    if (!chat || !live.by_chat.contains(*chat)) return;
    merge_live(*chat);
  });
  use_read_marks(c, open, t);
}

}  // namespace tavik::conversation
