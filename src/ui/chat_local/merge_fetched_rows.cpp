/*
 * Folds server rows into a chat's cached list: load, append the unknown rows, raise the mark, fill
 * in the quotes, sort and save. Replies are set aside as pairs during the loop and resolved after
 * it, because a quoted message may come later in the same batch.
 */
#include "src/ui/chat_local/merge_fetched_rows.h"

#include <algorithm>
#include <cstdint>
#include <set>
#include <vector>

#include "src/ui/chat_local/chat_cache.h"
#include "src/ui/chat_local/last_delivered.h"
#include "src/ui/chat_local/message_from_row.h"
#include "src/ui/chat_local/reply_texts.h"

namespace tavik::chat_local {

std::size_t merge_fetched_rows(std::string_view chat_id,
                               const google::protobuf::RepeatedPtrField<wire::MessageRow>& rows,
                               std::optional<std::string_view> own_account_id) {
  std::vector<wire::ChatMessage> messages =
      load_cached_chat_messages(chat_id).value_or(std::vector<wire::ChatMessage>{});
  std::set<std::int64_t> stored;
  std::uint32_t next_local_id = 0;
  for (const auto& message : messages) {
    if (message.has_server_message_id()) stored.insert(message.server_message_id());
    // Local ids go on after the highest one in use: cached ids 0 and 4 give 5.
    next_local_id = std::max(next_local_id, message.id() + 1);
  }

  std::size_t added = 0;
  std::int64_t highest = 0;
  ReplyPairs replies;
  for (const auto& row : rows) {
    highest = std::max(highest, row.message_id());
    // The insert also records the id, so a row repeated within the batch is skipped the second
    // time.
    if (row.message_id() < 1 || !stored.insert(row.message_id()).second) continue;
    // Must come before the increment below, so that the pair names this row's record.
    if (row.has_reply_to()) replies.emplace_back(next_local_id, row.reply_to());
    messages.push_back(chat_message_from_row(row, next_local_id++, own_account_id));
    ++added;
  }
  // Comes before the early return, so rows that are all known still raise the mark. An empty batch
  // passes 0, which is ignored.
  bump_last_delivered(chat_id, highest);
  if (added == 0) return 0;
  fill_reply_texts(messages, replies);

  std::ranges::stable_sort(messages, [](const wire::ChatMessage& a, const wire::ChatMessage& b) {
    if (a.sent_at_ts() != b.sent_at_ts()) return a.sent_at_ts() < b.sent_at_ts();
    return a.server_message_id() < b.server_message_id();
  });
  save_chat_messages_local(chat_id, std::move(messages));
  return added;
}

}  // namespace tavik::chat_local
