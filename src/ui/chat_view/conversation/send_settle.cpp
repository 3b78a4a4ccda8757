/*
 * Brings the local record of a sent message in line with how the send ended: confirmed with the
 * service's id, removed, or marked as failed with a reason. While a view holds the conversation
 * its list is changed first and then saved; otherwise the stored list is edited directly. Records
 * are found by client nonce, together with the local id where that is known. When the service
 * files the message under another chat id, the list is merged there before the conversation is
 * re-keyed to it.
 */
#include "src/ui/chat_view/conversation/send_settle.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "src/ui/chat_local/chat_cache.h"
#include "src/ui/chat_local/chat_message_merge.h"
#include "src/ui/chat_local/message_snowflake.h"
#include "src/ui/chat_messages_api/local_message_body.h"
#include "src/ui/chat_messages_api/send_chat_error.h"
#include "src/ui/chat_view/chat_messages/chat_messages.h"
#include "src/ui/state/signal_queue/refresh_tick.h"

namespace tavik::conversation {

namespace {

using Messages = std::vector<wire::ChatMessage>;

// A local id of 0 means the sender knows only the nonce; the match is then limited to records
// without a server id, so a confirmed one is not settled again. With a local id, both id and nonce
// have to agree.
bool is_own_record(const wire::ChatMessage& m, const SentRecord& sent) {
  if (sent.local_id == 0) return !m.has_server_message_id() && m.client_nonce() == sent.nonce;
  return m.id() == sent.local_id && m.client_nonce() == sent.nonce;
}

// No view shows the chat: the stored list is the only copy.
bool shown(const Conversation& c) { return c.messages.alive(); }

Messages stored_list(const std::string& chat_id) {
  return chat_local::load_cached_chat_messages(chat_id).value_or(Messages{});
}

// The service's id, and its time as the send time: the list's order is then
// the service's, which may differ from the order the rows were written in
// (another member's message filed between two of ours).
void stamp(wire::ChatMessage& m, std::int64_t server_id, const std::string& body) {
  // An empty body keeps the text the record already has, and an id that yields no positive time
  // keeps the local send time.
  m.set_server_message_id(server_id);
  if (!body.empty()) m.set_text(body);
  const std::int64_t at = chat_local::snowflake_unix_seconds(server_id);
  if (at > 0) m.set_sent_at_ts(at);
}

void stamp_stored(const std::string& chat_id, const SentRecord& sent, std::int64_t server_id) {
  const std::string& nonce = sent.nonce;
  Messages list = stored_list(chat_id);
  auto it = std::find_if(list.begin(), list.end(), [&](const wire::ChatMessage& m) {
    return !m.has_server_message_id() && m.client_nonce() == nonce;
  });
  // No unconfirmed record with this nonce is left, for example because it was confirmed already:
  // the store stays unwritten.
  if (it == list.end()) return;
  stamp(*it, server_id, sent.body);
  chat_view::sort_messages(list);
  chat_local::save_chat_messages_local(chat_id, std::move(list));
}

void remove_stored(const std::string& chat_id, const std::string& nonce) {
  Messages list = stored_list(chat_id);
  const auto removed =
      std::erase_if(list, [&](const wire::ChatMessage& m) { return m.client_nonce() == nonce; });
  if (removed > 0) chat_local::save_chat_messages_local(chat_id, std::move(list));
}

}  // namespace

// `sent_chat_id` is the chat the service filed the message under, which can differ from
// `sent.chat_id`, where it was written.
void settle_accepted_send(const Conversation& c, const SentRecord& sent, const std::string& sent_chat_id,
                          std::int64_t server_id) {
  if (!shown(c)) {
    stamp_stored(sent_chat_id, sent, server_id);
  } else {
    c.messages.with_mut([&](ChatMessageList& list) {
      const auto it = std::find_if(list.items.begin(), list.items.end(),
                                   [&](const wire::ChatMessage& m) { return is_own_record(m, sent); });
      if (it == list.items.end()) return;
      const auto at = static_cast<std::size_t>(it - list.items.begin());
      Messages& items = list.items.mut();
      stamp(items[at], server_id, sent.body);
      // The stamp may have changed the send time, so the row may belong elsewhere in the list.
      chat_view::sort_messages(items);
    });
    Messages copy = c.messages.peek().items;
    if (sent_chat_id == sent.chat_id) {
      chat_local::save_chat_messages_local(sent.chat_id, std::move(copy));
    } else {
      // Merged before the re-key, because rekey shows what is stored under the new id: rows held
      // only by the view would otherwise be lost when that chat already has a list.
      chat_local::chat_message_merge(sent_chat_id, std::move(copy));
      rekey(c, sent.chat_id, sent_chat_id);
    }
  }
  // An open conversation reads this tick in its first-page effect and asks for the newest page
  // again.
  signal_queue::queue_refresh_tick();
}

void remove_send_record(const Conversation& c, const SentRecord& sent) {
  if (!shown(c)) {
    remove_stored(sent.chat_id, sent.nonce);
    return;
  }
  c.messages.with_mut([&](ChatMessageList& list) {
    std::erase_if(list.items.mut(), [&](const auto& m) { return is_own_record(m, sent); });
  });
  chat_local::save_chat_messages_local(sent.chat_id, c.messages.peek().items);
}

// With no view, the record is looked up in the store by nonce alone. A record that is already gone
// from the view's list causes no save.
void mark_send_refused(const Conversation& c, const SentRecord& sent, const std::string& reason) {
  if (!shown(c)) {
    api::mark_local_send_failure(sent.chat_id, sent.nonce, reason);
    return;
  }
  bool found = false;
  c.messages.with_mut([&](ChatMessageList& list) {
    const auto it = std::find_if(list.items.begin(), list.items.end(),
                                 [&](const wire::ChatMessage& m) { return is_own_record(m, sent); });
    if (it == list.items.end()) return;
    found = true;
    // The index is taken before mut(): mut() may copy the shared storage,
    // after which `it` no longer points into the list being changed.
    const auto at = static_cast<std::size_t>(it - list.items.begin());
    api::mark_send_failure(list.items.mut()[at], reason);
  });
  if (found) chat_local::save_chat_messages_local(sent.chat_id, c.messages.peek().items);
}

void settle_own_send(const OwnSend& send, const api::SendChatResult& result) {
  using Kind = api::SendChatError::Kind;
  // The body stays empty, so settling keeps the text the view shows.
  const SentRecord record{send.chat, send.local_id, send.nonce, {}};
  if (result) {
    settle_accepted_send(send.conversation, record, result->chat_id, result->message_id);
    merge_own_sent(result->chat_id, send.body, send.nonce, result->message_id);
    return;
  }
  // Forbidden and blocked-mention errors take the record away; an error with a final refusal text
  // leaves it in place, marked. Any other error changes nothing here, so the record stays
  // unconfirmed.
  const api::SendChatError& error = result.error();
  if (error.kind == Kind::Forbidden || error.kind == Kind::MentionBlocked) {
    remove_send_record(send.conversation, record);
  } else if (const std::optional<std::string> reason = api::final_refusal_text(error)) {
    mark_send_refused(send.conversation, record, *reason);
  }
}

// Moves a chat's local data, and the view if it still shows the old id, to the new id. Equal ids
// return at once, since forgetting the old chat would then drop the very list to be kept. The old
// data goes even when no view follows.
void rekey(const Conversation& c, const std::string& old_id, const std::string& new_id) {
  if (old_id == new_id) return;
  chat_local::forget_chat_local(old_id);
  if (!shown(c) || c.chat_key.peek() != old_id) return;
  Messages stored = stored_list(new_id);
  // A list stored under the new id replaces the view's; with none, the view's own list becomes the
  // stored one.
  if (!stored.empty()) {
    c.messages.set(ChatMessageList{std::move(stored)});
  } else {
    chat_local::save_chat_messages_local(new_id, c.messages.peek().items);
  }
  c.chat_key.set(new_id);
  std::uint32_t next = c.next_local_id.peek();
  for (const wire::ChatMessage& m : c.messages.peek().items) {
    // Raises the next id past every row now shown: with next at 5 and rows 3 and 7 it becomes 8. A
    // row at UINT32_MAX is passed over, as adding one would wrap to 0.
    if (m.id() >= next && m.id() < UINT32_MAX) next = m.id() + 1;
  }
  c.next_local_id.set(next);
}

}  // namespace tavik::conversation
