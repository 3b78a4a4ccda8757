#include "src/ui/chat_view/mod/send_task.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "src/ui/app/signal_queue/refresh_tick.h"
#include "src/ui/app/toast/toast.h"
#include "src/ui/app/ui_flags/ui_flags.h"
#include "src/ui/chat_local/chat_cache.h"
#include "src/ui/chat_local/chat_message_merge.h"
#include "src/ui/chat_messages_api/local_message_body.h"
#include "src/ui/chat_view/mod/composer_scripts.h"
#include "veltra/spawn.h"

namespace tavik::chat_view {

namespace {

using Kind = api::SendChatError::Kind;
using Messages = std::vector<wire::ChatMessage>;

// The task's own record: its local id alone may name another message after
// a re-key or a DM's move to its room.
bool is_own_record(const wire::ChatMessage& m, const SendTaskInput& in) {
  return m.id() == in.local_id && m.client_nonce() == in.nonce;
}

bool view_alive(const ChatViewState& s) { return s.messages.alive(); }

Messages stored_list(const std::string& chat_id) {
  return chat_local::load_cached_chat_messages(chat_id).value_or(Messages{});
}

// The view is gone: the stored list is the only copy to settle. The record
// is found by its nonce (the stored list may have renumbered it).
void stamp_stored(const std::string& chat_id, const std::string& nonce, std::int64_t server_id) {
  Messages list = stored_list(chat_id);
  auto it = std::find_if(list.begin(), list.end(), [&](const wire::ChatMessage& m) {
    return !m.has_server_message_id() && m.client_nonce() == nonce;
  });
  if (it == list.end()) return;
  it->set_server_message_id(server_id);
  chat_local::save_chat_messages_local(chat_id, std::move(list));
}

void remove_stored(const std::string& chat_id, const std::string& nonce) {
  Messages list = stored_list(chat_id);
  const auto removed =
      std::erase_if(list, [&](const wire::ChatMessage& m) { return m.client_nonce() == nonce; });
  if (removed > 0) chat_local::save_chat_messages_local(chat_id, std::move(list));
}

void settle_accepted(const SendTaskInput& in, const api::SentMessage& sent) {
  const ChatViewState& s = in.state;
  if (!view_alive(s)) {
    stamp_stored(sent.chat_id, in.nonce, sent.message_id);
  } else {
    s.messages.with_mut([&](ChatMessageList& list) {
      const auto it = std::find_if(list.items.begin(), list.items.end(),
                                   [&](const wire::ChatMessage& m) { return is_own_record(m, in); });
      if (it == list.items.end()) return;
      const auto at = static_cast<std::size_t>(it - list.items.begin());
      list.items.mut()[at].set_server_message_id(sent.message_id);
    });
    Messages copy = s.messages.peek().items;
    if (sent.chat_id == in.chat_id) {
      chat_local::save_chat_messages_local(in.chat_id, std::move(copy));
    } else {
      chat_local::chat_message_merge(sent.chat_id, std::move(copy));
      rekey_open_chat(s, in.chat_id, sent.chat_id);
    }
  }
  signal_queue::queue_refresh_tick();
}

// Forbidden and a blocked mention: the message is not in the chat.
void remove_refused(const SendTaskInput& in) {
  const ChatViewState& s = in.state;
  if (!view_alive(s)) {
    remove_stored(in.chat_id, in.nonce);
    return;
  }
  s.messages.with_mut([&](ChatMessageList& list) {
    std::erase_if(list.items.mut(), [&](const auto& m) { return is_own_record(m, in); });
  });
  chat_local::save_chat_messages_local(in.chat_id, s.messages.peek().items);
}

// Refused for good: the message stays, marked as never delivered, with the
// refusal's text, so the list keeps it and its row does not claim it sent.
void mark_refused(const SendTaskInput& in, const std::string& reason) {
  const ChatViewState& s = in.state;
  if (!view_alive(s)) {
    api::mark_local_send_failure(in.chat_id, in.nonce, reason);
    return;
  }
  bool found = false;
  s.messages.with_mut([&](ChatMessageList& list) {
    const auto it = std::find_if(list.items.begin(), list.items.end(),
                                 [&](const wire::ChatMessage& m) { return is_own_record(m, in); });
    if (it == list.items.end()) return;
    found = true;
    // The index is taken before mut(): mut() may copy the shared storage,
    // after which `it` no longer points into the list being changed.
    const auto at = static_cast<std::size_t>(it - list.items.begin());
    api::mark_send_failure(list.items.mut()[at], reason);
  });
  if (found) chat_local::save_chat_messages_local(in.chat_id, s.messages.peek().items);
}

}  // namespace

void remove_sent_record(const SendTaskInput& input) { remove_refused(input); }

void rekey_open_chat(const ChatViewState& s, const std::string& old_id, const std::string& new_id) {
  if (old_id == new_id) return;
  chat_local::forget_chat_local(old_id);
  if (!view_alive(s) || s.chat_key.peek() != old_id) return;
  Messages stored = stored_list(new_id);
  if (!stored.empty()) {
    s.messages.set(ChatMessageList{std::move(stored)});
  } else {
    chat_local::save_chat_messages_local(new_id, s.messages.peek().items);
  }
  s.chat_key.set(new_id);
  std::uint32_t next = s.next_local_id.peek();
  for (const wire::ChatMessage& m : s.messages.peek().items) {
    if (m.id() >= next && m.id() < UINT32_MAX) next = m.id() + 1;
  }
  s.next_local_id.set(next);
}

void settle_send(const SendTaskInput& in, const api::SendChatResult& result) {
  if (result) {
    settle_accepted(in, *result);
    return;
  }
  const api::SendChatError& error = result.error();
  if (error.kind == Kind::Forbidden) {
    remove_refused(in);
    if (ui_flags::MODERATION_NOTICE.peek()) ui_flags::MODERATION_NOTICE_OPEN.set(true);
  } else if (error.kind == Kind::MentionBlocked) {
    remove_refused(in);
    const ChatViewState& s = in.state;
    if (!view_alive(s)) return;
    if (in.no_gif && !in.composer_text.empty()) {
      s.composer_text.set(in.composer_text);
      set_composer_text(in.composer_text);
      s.composer_has_text.set(true);
    }
    s.mention_blocked.set(error.text);
  } else if (const auto reason = api::final_refusal_text(error)) {
    mark_refused(in, *reason);
    if (!api::refusal_already_shown(error)) toast::show_toast(*reason);
  }
  // Every other outcome leaves the record as it is: the outbox resends what
  // the network lost or the server could not take yet.
}

void settle_shared_send(const SendTaskInput& in, const api::SendChatResult& result) {
  if (result) {
    settle_accepted(in, *result);
  } else if (result.error().kind == Kind::Forbidden) {
    if (ui_flags::MODERATION_NOTICE.peek()) {
      ui_flags::MODERATION_NOTICE_OPEN.set(true);
    } else {
      toast::show_toast("Couldn’t send — this wasn’t allowed");
    }
  }
}

veltra::Task<void> send_task(SendTaskInput in) {
  const api::SendChatResult result =
      co_await api::send_chat_kind(in.chat_id, in.body, std::nullopt, in.reply_to, in.nonce);
  settle_send(in, result);
}

void start_send_task(SendTaskInput input) { veltra::spawn_detached(send_task(std::move(input))); }

}  // namespace tavik::chat_view
