/*
 * Keeps the list a chat view shows and the chat's stored list in step while messages arrive, are
 * sent, deleted, refused or rewritten. use_conversation makes a view's signals and registers a
 * weak record of them. Arrivals and deletions look for a record by the chat's store key and change
 * that view's list, or the stored list when no view shows the chat. Functions that are handed a
 * Conversation choose the same way, by whether its signals are alive. Version stamps and change
 * counts tell a merge what it may reuse from the last one.
 */
#include "src/ui/chat_view/conversation/conversation.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "src/models/clock.h"
#include "src/ui/call_runtime/live_messages/live_messages.h"
#include "src/ui/chat_local/chat_cache.h"
#include "src/ui/chat_local/dm_chat_ids.h"
#include "src/ui/chat_local/last_delivered.h"
#include "src/ui/chat_local/message_snowflake.h"
#include "src/ui/chat_messages_api/local_message_body.h"
#include "src/ui/chat_view/chat_messages/chat_messages.h"
#include "src/ui/chat_view/conversation/gift_activity.h"
#include "src/ui/chat_view/conversation/send_settle.h"
#include "src/ui/chat_view/history_sync/message_reconcile.h"
#include "src/ui/local_store/last_opened.h"
#include "src/ui/read_state_api/read_state_report.h"
#include "src/ui/state/identity/identity.h"
#include "src/ui/state/identity/session_tasks.h"
#include "src/ui/state/ui_flags/ui_flags.h"
#include "veltra/spawn.h"
#include "veltra/vdom/global_state.h"
#include "veltra/vdom/hooks.h"

namespace tavik::conversation {

namespace {

// The paging state of a chat kept current since its last latest page.
struct KeptPaging {
  // Set by note_latest_page and, when a view closes, moved on to where that view's older pages had
  // got.
  std::uint64_t cursor = 0;
};

using KeptPagings = std::map<std::string, KeptPaging, std::less<>>;

// The records of the mounted views, and the chats kept current.
veltra::GlobalState<std::vector<std::weak_ptr<OpenRecord>>> OPEN_RECORDS;
// Having an entry is what makes a chat current; a cursor of 0 does not make it less so.
veltra::GlobalState<KeptPagings> CURRENT_CHATS;
// Per chat, the last merge into its stored list while no view showed it.
veltra::GlobalState<std::map<std::string, MergedList, std::less<>>> STORED_MERGES;

// Compares store keys, not the views' own keys: a view on "self" is found under the notes' id, and
// one on "home" never matches because it has no store key. If two views show the chat, the one
// registered first is returned.
std::shared_ptr<OpenRecord> open_record_showing(std::string_view chat) {
  for (const auto& weak : OPEN_RECORDS.get()) {
    auto record = weak.lock();
    if (!record || !record->handle.chat_key.alive()) continue;
    if (store_chat(record->handle.chat_key.peek()) == chat) return record;
  }
  return nullptr;
}

// Takes the chat's delivered messages out of LIVE_MESSAGES.
std::vector<wire::ChatMessage> take_live(std::string_view chat) {
  std::vector<wire::ChatMessage> items;
  const auto& live = call_runtime::LIVE_MESSAGES.peek();
  const auto entry = live.by_chat.find(chat);
  if (entry == live.by_chat.end()) return items;
  items.reserve(entry->second.size());
  for (std::size_t i = 0; i < entry->second.size(); ++i) items.push_back(entry->second[i]);
  call_runtime::LIVE_MESSAGES.with_mut([&](call_runtime::LiveMessages& m) { m.by_chat.erase(chat); });
  return items;
}

// The pointers hold only while `items` is neither resized nor destroyed.
std::vector<const wire::ChatMessage*> pointers_to(const std::vector<wire::ChatMessage>& items) {
  std::vector<const wire::ChatMessage*> pointers;
  pointers.reserve(items.size());
  for (const auto& item : items) pointers.push_back(&item);
  return pointers;
}

std::string own_account() { return identity::signed_in_account_id().value_or(std::string()); }

// Merged in place: a message or two join a list of thousands. While the
// pending list is the view's last save, the two share one list and one
// merge changes both; otherwise the merged list is saved, shared.
void merge_into_open(OpenRecord& record, const std::string& chat,
                     const std::vector<wire::ChatMessage>& items) {
  const Conversation& s = record.handle;
  const std::string key = s.chat_key.peek();
  const auto pointers = pointers_to(items);
  const std::string own = own_account();
  const std::uint32_t next_id = s.next_local_id.peek();
  // Asked before the change below, which raises the view's change count and would make the answer
  // no.
  const bool pending_alike = pending_is_view_list(record.saved, chat, s.messages.changes());
  const std::uint64_t before = s.messages.peek().items.stamp();
  // The list the last merge left, unchanged since: what it learnt holds.
  const auto known = record.merged.left(before) ? std::optional(record.merged.facts) : std::nullopt;
  chat_view::InboundMergeOutcome out;
  bool ran = false;
  std::optional<std::uint64_t> stamp;
  s.messages.change([&](ChatMessageList& shown) {
    // A merged list is in send-time order.
    const auto merge = [&](std::vector<wire::ChatMessage>& list) {
      // Tells a merge that found nothing to change from one that never ran. In the second case
      // `out` holds only defaults, and its facts must not be remembered.
      ran = true;
      out = chat_view::merge_inbound_items(list, pointers, own, next_id, known);
      return chat_local::ListChange{.changed = out.changed, .in_send_order = true};
    };
    if (pending_alike) stamp = chat_local::change_pending_list(chat, record.saved->stamp, shown.items, merge);
    // Without a stamp the pending list was not changed along with the view's, so the shown list is
    // merged by itself and saved as a whole further down.
    if (!stamp) merge(shown.items.mut());
    return out.changed;
  });
  if (!ran) return;
  // Remembered even when nothing changed: the facts describe the list as it now stands and spare
  // the next merge the walk.
  record.merged = MergedList{before, s.messages.peek().items.stamp(), out.facts};
  // The list spares its render the look for repeats.
  if (out.facts.server_ids_unique) s.messages.peek().items.note_server_ids_unique();
  if (!out.changed) return;
  // The merge adds or settles only messages with the items' server ids.
  // When it gave every one of them a record, no other message holds one.
  std::vector<std::int64_t> server_ids;
  for (const auto& item : items) {
    if (item.has_server_message_id()) server_ids.push_back(item.server_message_id());
  }
  const auto& applied = out.applied_server_ids;
  // With items 11 and 12, applied ids 11 and 12 give true; if only 11 was applied, 12 may already
  // have been in the list and the answer is false.
  const bool each_new = std::all_of(server_ids.begin(), server_ids.end(), [&](std::int64_t id) {
    return std::find(applied.begin(), applied.end(), id) != applied.end();
  });
  if (key != "home" && key != "self")
    chat_view::log_changed_gift_activity(key, before, s.messages.peek().items, server_ids, record.is_group,
                                         each_new);
  // The merge numbers its new records from next_id on, so the counter has to move past them before
  // another record takes an id.
  s.next_local_id.set(out.next_local_id);
  if (!stamp) {
    chat_local::save_chat_messages_local(chat, s.messages.peek().items);
    stamp = chat_local::pending_list_stamp(chat);
  }
  // The change count is read after the change. Any later change to the view's list raises it, and
  // pending_is_view_list then refuses to treat the two lists as one.
  record.saved = SavedList{chat, *stamp, s.messages.changes()};
  // The user has the chat in front of them: what arrived is read.
  mark_read(record, chat, out.read_up_to);
}

// No view shows the chat: its stored list takes the messages, unread. In
// place while the chat's pending list is the one loaded, with what the last
// merge into that very version learnt of it, so a message into a chat of
// thousands costs what it costs in a chat of ten: no copy, no look through
// the list, no sort. The first merge after a flush round looks through the
// list once (the round stamps the list it wrote anew).
void merge_into_stored(const std::string& chat, const std::vector<wire::ChatMessage>& items) {
  chat_local::SharedMessages list =
      chat_local::load_shared_chat_messages(chat).value_or(chat_local::SharedMessages());
  auto& merges = STORED_MERGES.get();
  const auto last = merges.find(chat);
  // What the last merge learnt holds only for the exact version it left; with another stamp the
  // list is looked through again.
  const auto known = last != merges.end() && last->second.left(list.stamp())
                         ? std::optional(last->second.facts)
                         : std::nullopt;
  // Past every local id the list holds.
  std::uint32_t highest = 0;
  if (known) {
    highest = known->max_local_id;
  } else {
    for (const auto& m : list) highest = std::max(highest, m.id());
  }
  // An empty list gives 1, so the local id 0 is never handed out here.
  const std::uint32_t next_id = highest + 1;
  const auto pointers = pointers_to(items);
  const std::string own = own_account();
  chat_view::InboundMergeOutcome out;
  const auto merge = [&](std::vector<wire::ChatMessage>& messages) {
    out = chat_view::merge_inbound_items(messages, pointers, own, next_id, known);
    return chat_local::ListChange{.changed = out.changed, .in_send_order = true};
  };
  // False means the loaded list is not the one pending. The merge then works on this function's
  // own list, and that is saved only if something changed.
  if (!chat_local::change_loaded_list(chat, list, merge)) {
    if (!merge(list.mut()).changed) return;
    chat_local::save_chat_messages_local(chat, list);
  }
  // A merge that added nothing to a list it walked leaves it in the order it
  // found, which may be none: the next merge walks again.
  if (!out.changed && !known) return;
  // The stamp is read after the merge, so it names the version the facts describe. The 0 in `from`
  // marks a merge made without a view, which merged_from never accepts.
  merges.insert_or_assign(chat, MergedList{.from = 0, .stamp = list.stamp(), .facts = out.facts});
}

}  // namespace

// True when one merge led from version `from` straight to `list`, with nothing changed since.
bool merged_from(const MergedList& merged, std::uint64_t from, const chat_local::SharedMessages& list) {
  return from != 0 && merged.from == from && merged.left(list.stamp());
}

// Three things must hold: the save was for this chat, the view's list has not changed since, and
// the pending list is still the version that was saved. A stamp of 0 is refused first, so two
// zeros do not pass as a match.
bool pending_is_view_list(const std::optional<SavedList>& saved, std::string_view chat,
                          std::uint64_t changes) {
  return saved && saved->chat == chat && saved->changes == changes && saved->stamp != 0 &&
         saved->stamp == chat_local::pending_list_stamp(chat);
}

// The hooks have to run in the same order on every render, so none may be put behind a condition.
// The key and the kept paging are taken on the first render and stay, whatever `o` gives later.
Conversation use_conversation(const Opening& o) {
  const std::string& first_key = veltra::use_hook([&] { return o.chat_key(); });
  const std::optional<KeptPaging>& kept = veltra::use_hook([&]() -> std::optional<KeptPaging> {
    const auto chat = store_chat(first_key);
    if (!chat) return std::nullopt;
    const auto& current = CURRENT_CHATS.get();
    const auto it = current.find(*chat);
    if (it == current.end()) return std::nullopt;
    return it->second;
  });
  Conversation c;
  c.messages = veltra::use_signal([&] { return ChatMessageList{o.messages(first_key)}; });
  c.chat_key = veltra::use_signal([&] { return first_key; });
  // One past the highest id shown: ids 3 and 7 give 8, an empty list gives 1.
  c.next_local_id = veltra::use_signal([&] {
    std::uint32_t highest = 0;
    for (const auto& m : c.messages.peek().items) highest = std::max(highest, m.id());
    return highest + 1;
  });
  c.last_seen_message_id = veltra::use_signal([&] { return o.last_seen_mark(first_key); });
  // A copy of the message the mark points at, as it was on opening. It is empty without a mark, or
  // when no message has that id.
  c.last_seen_record = veltra::use_signal([&] {
    std::optional<wire::ChatMessage> held;
    if (const std::optional<std::uint32_t> mark = c.last_seen_message_id.peek()) {
      for (const wire::ChatMessage& m : c.messages.peek().items) {
        if (m.id() == *mark) held = m;
      }
    }
    return held;
  });
  c.send_started_ms = veltra::use_signal(std::map<std::uint32_t, std::int64_t>());
  c.send_tick = veltra::use_signal(std::uint32_t{0});
  // A chat kept current resumes at its cursor and counts its first page as loaded; another starts
  // at 0 with nothing loaded.
  c.history_cursor = veltra::use_signal([&] { return kept ? kept->cursor : std::uint64_t{0}; });
  c.loading_older = veltra::use_signal(false);
  c.first_page_loaded = veltra::use_signal([&] { return kept.has_value(); });
  c.older_page_request = veltra::use_signal(false);

  // Made after the signals above are assigned, since the record copies the handle. The view owns
  // the record and OPEN_RECORDS holds it weakly, so the registry does not keep a closed view's
  // record alive.
  const auto& record = veltra::use_hook([&] {
    auto made = std::make_shared<OpenRecord>();
    made->handle = c;
    made->chat_id = o.chat_id;
    made->group_id = o.group_id;
    made->is_group = o.is_group;
    made->opened_current = kept.has_value();
    OPEN_RECORDS.get().push_back(made);
    return made;
  });
  veltra::use_drop([record] {
    const Conversation& h = record->handle;
    // The cursor older pages moved is kept for the next opening.
    if (h.chat_key.alive() && h.history_cursor.alive()) {
      if (const auto chat = store_chat(h.chat_key.peek())) {
        auto& current = CURRENT_CHATS.get();
        const auto it = current.find(*chat);
        // Only an entry that still exists is updated. After forget_currency a closing view must
        // not make its chat current again.
        if (it != current.end()) it->second.cursor = h.history_cursor.peek();
      }
    }
    // Expired entries go in the same pass. This view's own record is still held by the drop
    // callback, so it is found by comparing and not by having expired.
    std::erase_if(OPEN_RECORDS.get(), [&](const std::weak_ptr<OpenRecord>& weak) {
      const auto held = weak.lock();
      return !held || held == record;
    });
  });
  return c;
}

// Matches by the signal itself, so it also finds a view whose chat has no store key.
std::shared_ptr<OpenRecord> open_record_of(const veltra::Signal<ChatMessageList>& messages) {
  for (const auto& weak : OPEN_RECORDS.get()) {
    auto record = weak.lock();
    if (record && record->handle.messages == messages) return record;
  }
  return nullptr;
}

// The key a view's list is stored under. None means the list must not be stored or loaded at all:
// an empty key, Home, and the own notes while they are held or show the System view.
std::optional<std::string> store_chat(std::string_view chat_key) {
  if (chat_key.empty() || chat_key == "home") return std::nullopt;
  if (chat_key != "self") return std::string(chat_key);
  // The System view shows the Home events in place of the notes: storing,
  // loading or subscribing there would write them over the notes.
  if (ui_flags::SELF_NOTES_HOLD.peek() || ui_flags::SELF_NOTES_SYSTEM_VIEW.peek()) return std::nullopt;
  return chat_local::self_notes_chat_id();
}

// An open chat takes everything that waits and empties the queue. For a closed chat only the
// newest message is stored and the queue stays for the next view, so this has to be called after
// each pushed message: two pushes and one call store just the second.
void merge_live(std::string_view chat_id) {
  if (chat_id.empty()) return;
  const std::string chat(chat_id);
  if (const auto record = open_record_showing(chat)) {
    const std::vector<wire::ChatMessage> items = take_live(chat);
    if (!items.empty()) merge_into_open(*record, chat, items);
    return;
  }
  if (chat == api::kSelfNotesRoom) return;
  const auto& live = call_runtime::LIVE_MESSAGES.peek();
  const auto entry = live.by_chat.find(chat);
  if (entry == live.by_chat.end() || entry->second.empty()) return;
  merge_into_stored(chat, {entry->second.back()});
}

// Sends the user's own accepted message down the path of an arriving one. The push comes first
// because merge_live reads LIVE_MESSAGES, and the nonce goes along so the message can be matched
// with the record shown on sending.
void merge_own_sent(std::string_view chat, std::string_view body, std::string_view nonce,
                    std::int64_t server_id) {
  if (chat.empty() || server_id < 1) return;
  const std::string own = own_account();
  call_runtime::push_live_message(chat, call_runtime::LiveText{
                                            .text = body,
                                            .sender_id = own,
                                            .sender_name = {},
                                            .server_message_id = server_id,
                                            .sent_at_ts = chat_local::snowflake_unix_seconds(server_id),
                                            .client_nonce = nonce,
                                        });
  chat_local::bump_last_delivered(chat, server_id);
  merge_live(chat);
}

// An empty chat shows nothing and returns local id 0. With no view open, the conversation in the
// result stays empty and append_outgoing writes to the stored list.
OwnSend show_own_send(std::string_view chat, const std::string& body, const std::string& nonce) {
  OwnSend send{.conversation = {}, .chat = std::string(chat), .local_id = 0, .body = body, .nonce = nonce};
  if (chat.empty()) return send;
  const std::int64_t now_ms = models::now_unix_ms();
  wire::ChatMessage record = optimistic_record(0, body, std::nullopt, nonce, now_ms);
  // An open list is stored as it changes.
  if (const auto open = open_record_showing(chat)) send.conversation = open->handle;
  send.local_id = append_outgoing(send.conversation, chat, std::move(record), now_ms);
  return send;
}

void apply_deleted(std::string_view chat_id, std::int64_t server_id) {
  if (chat_id.empty() || server_id < 1 || chat_id == api::kSelfNotesRoom) return;
  const std::string chat(chat_id);
  const auto is_it = [&](const wire::ChatMessage& m) {
    return m.has_server_message_id() && m.server_message_id() == server_id;
  };
  if (const auto record = open_record_showing(chat)) {
    const Conversation& s = record->handle;
    bool changed = false;
    s.messages.change([&](ChatMessageList& shown) {
      const auto& items = shown.items.list();
      const auto found = std::ranges::find_if(items, is_it);
      // A message already shown as deleted ends here, before mut(), so a repeated deletion neither
      // copies the list nor saves it.
      if (found == items.end() || found->text() == history_sync::kDeletedMessageText) return false;
      // The position is carried over as an index: mut() may copy a shared list, and `found` points
      // into the old one.
      const auto index = static_cast<std::size_t>(found - items.begin());
      changed = history_sync::show_deleted(shown.items.mut()[index]);
      return changed;
    });
    if (changed) chat_local::save_chat_messages_local(chat, s.messages.peek().items);
    return;
  }
  auto stored = chat_local::load_cached_chat_messages(chat);
  if (!stored) return;
  const auto found = std::ranges::find_if(*stored, is_it);
  if (found != stored->end() && history_sync::show_deleted(*found))
    chat_local::save_chat_messages_local(chat, std::move(*stored));
}

// Acts only on an open chat. A message that already has a server id was accepted and is not
// marked, and one that carries the same reason is passed over, so a repeat saves nothing.
void mark_send_refused(std::string_view chat_id, std::string_view nonce, std::string_view reason) {
  if (chat_id.empty() || nonce.empty()) return;
  const std::string chat(chat_id);
  const auto record = open_record_showing(chat);
  if (!record) return;
  const Conversation& s = record->handle;
  bool marked = false;
  s.messages.change([&](ChatMessageList& shown) {
    const auto& items = shown.items.list();
    const auto found = std::ranges::find_if(items, [&](const wire::ChatMessage& m) {
      return !m.has_server_message_id() && m.client_nonce() == nonce && m.send_failure() != reason;
    });
    if (found == items.end()) return false;
    const auto index = static_cast<std::size_t>(found - items.begin());
    api::mark_send_failure(shown.items.mut()[index], reason);
    marked = true;
    return true;
  });
  if (marked) chat_local::save_chat_messages_local(chat, s.messages.peek().items);
}

// Without a `sent_chat_id` the message counts as sent in `chat_id` itself. If no view shows the
// chat, an empty Conversation is handed on.
void settle_accepted_elsewhere(std::string_view chat_id, std::string_view sent_chat_id,
                               std::string_view nonce, std::int64_t server_id, std::string_view body) {
  if (chat_id.empty() || nonce.empty() || server_id < 1) return;
  const std::string chat(chat_id);
  Conversation shown;
  if (const auto record = open_record_showing(chat)) shown = record->handle;
  settle_accepted_send(shown, SentRecord{chat, 0, std::string(nonce), std::string(body)},
                       sent_chat_id.empty() ? chat : std::string(sent_chat_id), server_id);
}

void mark_read(const OpenRecord& record, std::string_view chat, std::optional<std::int64_t> server_id) {
  // Under the id the chat was opened with and, where the view stores under
  // another key (a provisional DM's room, the own notes of "self"), under
  // that key too.
  local_store::mark_chat_opened(record.chat_id);
  if (chat != record.chat_id) local_store::mark_chat_opened(chat);
  // Opening a chat without a server message in it is noted locally, but there is nothing to
  // report.
  if (!server_id) return;
  // Detached: the merge may run outside any view, in the realtime arm.
  identity::spawn_for_session(api::report_read_state(record.group_id, std::string(chat), *server_id));
}

// Makes the chat current, so its next opening starts from this cursor. A chat that is current
// already has its cursor replaced.
void note_latest_page(std::string_view chat, std::uint64_t cursor) {
  auto& current = CURRENT_CHATS.get();
  const auto it = current.find(chat);
  if (it == current.end()) {
    current.emplace(std::string(chat), KeptPaging{cursor});
  } else {
    it->second.cursor = cursor;
  }
}

void forget_currency() { CURRENT_CHATS.get().clear(); }

bool is_current(std::string_view chat) { return CURRENT_CHATS.get().contains(chat); }

// Starts at the counter, at least 1, and climbs past the ids in the list: a counter of 5 with ids
// 4 and 9 gives 10 and leaves 11. An id of UINT32_MAX is passed over, because one more would wrap
// to 0.
std::uint32_t take_local_id(const Conversation& c) {
  std::uint32_t id = std::max<std::uint32_t>(c.next_local_id.peek(), 1);
  for (const wire::ChatMessage& m : c.messages.peek().items) {
    if (m.id() >= id && m.id() < UINT32_MAX) id = m.id() + 1;
  }
  c.next_local_id.set(id + 1);
  return id;
}

wire::ChatMessage optimistic_record(std::uint32_t id, const std::string& body,
                                    const std::optional<std::string>& reply, const std::string& nonce,
                                    std::int64_t now_ms) {
  // The record has no server id yet; the nonce is what later finds it. The send time is kept in
  // whole seconds, so 1999 ms becomes 1.
  wire::ChatMessage m;
  m.set_id(id);
  m.set_text(body);
  m.set_time("now");
  m.set_is_outgoing(true);
  m.set_is_delivered(true);
  if (reply) m.set_reply_to(*reply);
  m.set_sent_at_ts(now_ms / 1000);
  m.set_client_nonce(nonce);
  return m;
}

// Returns the record's local id, or 0 when there is neither a live view nor a stored chat to put
// it in. The live branch does not save the list itself.
std::uint32_t append_outgoing(const Conversation& c, std::string_view stored_chat, wire::ChatMessage record,
                              std::int64_t now_ms, bool send_started) {
  if (c.messages.alive()) {
    // Taken before the list is opened for change, since take_local_id reads that same list.
    const std::uint32_t id = take_local_id(c);
    if (send_started) c.send_started_ms.with_mut([&](auto& started) { started[id] = now_ms; });
    record.set_id(id);
    c.messages.with_mut([&](ChatMessageList& list) { list.items.mut().push_back(std::move(record)); });
    return id;
  }
  if (stored_chat.empty()) return 0;
  std::vector<wire::ChatMessage> stored =
      chat_local::load_cached_chat_messages(stored_chat).value_or(std::vector<wire::ChatMessage>{});
  std::uint32_t id = 1;
  for (const wire::ChatMessage& m : stored) {
    if (m.id() >= id && m.id() < UINT32_MAX) id = m.id() + 1;
  }
  record.set_id(id);
  stored.push_back(std::move(record));
  chat_local::save_chat_messages_local(stored_chat, std::move(stored));
  return id;
}

void set_outgoing_texts(const Conversation& c, std::string_view stored_chat,
                        const std::map<std::string, std::string, std::less<>>& texts) {
  // Gives null for a text that is already right, so a repeated call leaves the messages untouched.
  // Messages without a nonce cannot be told apart and are skipped.
  const auto text_for = [&](const wire::ChatMessage& m) -> const std::string* {
    if (!m.is_outgoing() || m.client_nonce().empty()) return nullptr;
    const auto it = texts.find(m.client_nonce());
    return it == texts.end() || it->second == m.text() ? nullptr : &it->second;
  };
  if (c.messages.alive()) {
    bool changed = false;
    c.messages.change([&](ChatMessageList& list) {
      for (std::size_t i = 0; i < list.items.size(); ++i) {
        if (const std::string* text = text_for(list.items[i])) {
          list.items.mut()[i].set_text(*text);
          changed = true;
        }
      }
      return changed;
    });
    if (!stored_chat.empty()) chat_local::save_chat_messages_local(stored_chat, c.messages.peek().items);
    return;
  }
  if (stored_chat.empty()) return;
  std::vector<wire::ChatMessage> stored =
      chat_local::load_cached_chat_messages(stored_chat).value_or(std::vector<wire::ChatMessage>{});
  bool changed = false;
  for (wire::ChatMessage& m : stored) {
    if (const std::string* text = text_for(m)) {
      m.set_text(*text);
      changed = true;
    }
  }
  if (changed) chat_local::save_chat_messages_local(stored_chat, std::move(stored));
}

void remove_outgoing(const Conversation& c, std::string_view stored_chat, std::string_view nonce) {
  // An empty nonce would match the outgoing messages that have none and remove them all.
  if (nonce.empty()) return;
  const auto is_it = [&](const wire::ChatMessage& m) { return m.is_outgoing() && m.client_nonce() == nonce; };
  if (c.messages.alive()) {
    c.messages.change([&](ChatMessageList& list) {
      // Looked for first, because mut() on a shared list copies it.
      if (std::ranges::none_of(list.items.list(), is_it)) return false;
      std::erase_if(list.items.mut(), is_it);
      return true;
    });
    return;
  }
  if (stored_chat.empty()) return;
  std::vector<wire::ChatMessage> stored =
      chat_local::load_cached_chat_messages(stored_chat).value_or(std::vector<wire::ChatMessage>{});
  if (std::erase_if(stored, is_it) > 0) chat_local::save_chat_messages_local(stored_chat, std::move(stored));
}

// Returns a copy, which stays valid when the list changes afterwards.
std::optional<wire::ChatMessage> open_message(const Conversation& c, std::uint32_t local_id) {
  if (!c.messages.alive()) return std::nullopt;
  const auto& items = c.messages.peek().items.list();
  const auto found = std::ranges::find(items, local_id, &wire::ChatMessage::id);
  if (found == items.end()) return std::nullopt;
  return *found;
}

bool replace_message(const Conversation& c, std::string_view chat_key, const wire::ChatMessage& record,
                     bool store) {
  // Both ids must agree: a record read before its message got a server id no longer matches, and
  // so cannot overwrite the settled one.
  const auto is_it = [&](const wire::ChatMessage& m) {
    return m.id() == record.id() && m.server_message_id() == record.server_message_id();
  };
  const auto put = [&](std::vector<wire::ChatMessage>& list) {
    const auto found = std::ranges::find_if(list, is_it);
    if (found == list.end()) return false;
    *found = record;
    // The new record may carry another send time, so its place in the order is found again.
    chat_view::sort_messages(list);
    return true;
  };
  if (shows_chat(c, chat_key)) {
    bool replaced = false;
    c.messages.change([&](ChatMessageList& shown) {
      // Looked for first: a list shared with the store is copied only to change.
      replaced = std::ranges::any_of(shown.items.list(), is_it) && put(shown.items.mut());
      return replaced;
    });
    if (replaced && store) chat_local::save_chat_messages_local(chat_key, c.messages.peek().items);
    return replaced;
  }
  // Without an open view `store` has no say: the stored list is the only place for the change, and
  // it is saved.
  auto stored = chat_local::load_cached_chat_messages(chat_key);
  if (!stored || !put(*stored)) return false;
  chat_local::save_chat_messages_local(chat_key, std::move(*stored));
  return true;
}

// Compares the serialized bytes, so a difference in any set field counts, and so does the order of
// the messages.
bool same_messages(const std::vector<wire::ChatMessage>& a, const std::vector<wire::ChatMessage>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i].SerializeAsString() != b[i].SerializeAsString()) return false;
  }
  return true;
}

bool show_given_list(const Conversation& c, const ChatMessageList& given) {
  // Equal lists are not set again, which spares the view a render.
  if (same_messages(given.items, c.messages.peek().items)) return false;
  c.messages.set(given);
  return true;
}

void ask_older_page(const Conversation& c) { c.older_page_request.set(true); }

// Has neither a nonce nor a server id, so set_outgoing_texts and remove_outgoing pass over it
// although it counts as outgoing.
wire::ChatMessage local_chat_line(std::uint32_t local_id, std::string_view line) {
  wire::ChatMessage record;
  record.set_id(local_id);
  record.set_text(std::string(line));
  record.set_time("now");
  record.set_is_outgoing(true);
  record.set_is_delivered(true);
  record.set_sent_at_ts(models::now_unix_ms() / 1000);
  return record;
}

// The signals are tested first because a closed view's must not be read. The view's own key is
// compared here, so "self" matches as "self" and not as the notes' id.
bool shows_chat(const Conversation& c, std::string_view chat_key) {
  return c.messages.alive() && c.chat_key.alive() && c.chat_key.peek() == chat_key;
}

void append_local_chat_line(std::string_view chat_id, std::string_view line) {
  std::vector<wire::ChatMessage> messages =
      chat_local::load_cached_chat_messages(chat_id).value_or(std::vector<wire::ChatMessage>{});
  std::uint32_t highest = 0;
  for (const auto& m : messages) highest = std::max(highest, m.id());
  messages.push_back(local_chat_line(highest + 1, line));
  chat_local::save_chat_messages_local(chat_id, std::move(messages));
}

void append_chat_line(const Conversation& conversation, std::string_view chat_id, std::string_view line) {
  if (!shows_chat(conversation, chat_id)) {
    append_local_chat_line(chat_id, line);
    return;
  }
  // The line is added to a copy, so the view sees one change, with the line already in its place.
  ChatMessageList list = conversation.messages.peek();
  auto& edited = list.items.mut();
  edited.push_back(local_chat_line(take_local_id(conversation), line));
  chat_view::sort_messages(edited);
  // Saved before the list is moved into the signal, which leaves `list` without its contents.
  chat_local::save_chat_messages_local(chat_id, list.items);
  conversation.messages.set(std::move(list));
}

}  // namespace tavik::conversation
