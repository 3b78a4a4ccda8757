#include "src/ui/chat_local/chat_messages_writer.h"

#include <google/protobuf/io/coded_stream.h>

#include <algorithm>

#include "client_store/store_map.h"
#include "client_store/typed_access.h"
#include "src/models/clock.h"
#include "src/ui/chat_local/chat_local_state.h"
#include "src/ui/chat_local/message_expiry.h"
#include "src/ui/local_store/capped_suffix.h"
#include "src/ui/local_store/chat_keep_rule.h"
#include "src/ui/local_store/saturating.h"
#include "src/ui/local_store/store_keys.h"

namespace tavik::chat_local {

namespace {

using local_store::chat_messages_key;
using local_store::kChatCacheLifetimeMs;
using local_store::keep_chat_locally;
using local_store::oldest_to_drop;
using local_store::saturating_add;

using google::protobuf::io::CodedOutputStream;

// CachedChatMessages: field 1 expires_at_ms, then one length-delimited field 2 per message.
std::size_t expiry_field_size(std::int64_t expires_at_ms) {
  if (expires_at_ms == 0) return 0;
  return 1 + CodedOutputStream::VarintSize64(static_cast<std::uint64_t>(expires_at_ms));
}

std::size_t message_field_size(const wire::ChatMessage& message) {
  const std::size_t body = message.ByteSizeLong();
  return 1 + CodedOutputStream::VarintSize64(body) + body;
}

}  // namespace

void write_chat_messages(std::string_view chat_id, std::vector<wire::ChatMessage> messages) {
  const std::string key = chat_messages_key(chat_id);
  if (!keep_chat_locally(chat_id)) {
    app_client_store::remove_value(key);
    return;
  }
  messages = drop_expired_cached_messages(chat_id, std::move(messages));
  const std::int64_t expires_at_ms = saturating_add(models::now_unix_ms(), kChatCacheLifetimeMs);

  // prefix[i]: encoded bytes of the first i messages, so every trial suffix is measured without encoding.
  const std::size_t count = messages.size();
  std::vector<std::size_t> prefix(count + 1, 0);
  for (std::size_t i = 0; i < count; ++i) prefix[i + 1] = prefix[i] + message_field_size(messages[i]);
  const std::size_t header = expiry_field_size(expires_at_ms);
  auto suffix_size = [&](std::size_t k) { return header + prefix[count] - prefix[k]; };

  std::size_t drop = 0;
  if (suffix_size(0) > kChatMessagesCapBytes) {
    drop = oldest_to_drop(count, kChatMessagesCapBytes, suffix_size);
    if (suffix_size(drop) > kChatMessagesCapBytes) drop = count;
  }
  wire::CachedChatMessages record;
  record.set_expires_at_ms(expires_at_ms);
  record.mutable_messages()->Reserve(static_cast<int>(count - drop));
  for (std::size_t i = drop; i < count; ++i) *record.add_messages() = std::move(messages[i]);
  const std::uint64_t before = app_client_store::write_generation();
  app_client_store::set_value(key, record);
  // Kept as decoded only when this write, and nothing after it, changed the
  // store: a refused record leaves the earlier bytes.
  if (app_client_store::write_generation() != before + 1) return;
  // With room for the messages that join it before the next write, so the
  // first of them does not move every message.
  std::vector<wire::ChatMessage> written;
  const auto kept = static_cast<std::size_t>(record.messages_size());
  written.reserve(kept + std::min<std::size_t>(kept / 8, 1'024));
  for (wire::ChatMessage& m : *record.mutable_messages()) written.push_back(std::move(m));
  detail::adopt_written_list(chat_id, std::move(written), expires_at_ms);
}

}  // namespace tavik::chat_local
