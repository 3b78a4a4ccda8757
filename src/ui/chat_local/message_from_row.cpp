/*
 * Decodes history answers and turns each server row into a local message record. The conversion
 * looks at nothing but its arguments and the device offset, and takes its times from the row's id.
 * Reactions go through their own grouping step first, so that equal rows give equal records
 * whatever order the map yields.
 */
#include "src/ui/chat_local/message_from_row.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "src/ui/chat_local/message_snowflake.h"
#include "src/ui/state/device_time/device_time.h"
#include "wire/record_codec.h"

namespace tavik::chat_local {

std::expected<wire::ListMessagesResponse, wire::DecodeError> decode_list_messages_response(
    std::string_view bytes) {
  return wire::decode_record<wire::ListMessagesResponse>(bytes);
}

std::vector<wire::ChatMessageReaction> group_row_reactions(const wire::MessageRow& row) {
  // The map has no order of its own; emoji order keeps the record stable.
  std::vector<const std::string*> emojis;
  for (const auto& [emoji, users] : row.reactions()) emojis.push_back(&emoji);
  std::ranges::sort(emojis, [](const std::string* a, const std::string* b) { return *a < *b; });
  std::vector<wire::ChatMessageReaction> reactions;
  for (const std::string* emoji : emojis) {
    const auto& users = row.reactions().at(*emoji).tavikaccountid();
    std::vector<std::string> ids(users.begin(), users.end());
    std::ranges::sort(ids);
    // Only neighbours are compared, so the sort has to come first: b, a, b becomes a, b, b and
    // then a, b.
    const auto dupes = std::ranges::unique(ids);
    ids.erase(dupes.begin(), dupes.end());
    // Checked before the record is added, so an emoji without accounts leaves no empty entry
    // behind.
    if (ids.empty()) continue;
    wire::ChatMessageReaction& reaction = reactions.emplace_back();
    reaction.set_emoji(*emoji);
    for (auto& id : ids) reaction.add_tavikaccountid(std::move(id));
  }
  return reactions;
}

wire::ChatMessage chat_message_from_row(const wire::MessageRow& row, std::uint32_t local_id,
                                        std::optional<std::string_view> own_account_id) {
  const std::int64_t sent = snowflake_unix_seconds(row.message_id());
  wire::ChatMessage m;
  m.set_id(local_id);
  m.set_text(row.body());
  m.set_time(device_time::format_local_time(sent, "%H:%M"));
  // Two empty ids would compare equal; the emptiness check keeps a row without an author from
  // counting as outgoing when the own id is empty too.
  m.set_is_outgoing(own_account_id && !own_account_id->empty() && *own_account_id == row.author_id());
  m.set_is_delivered(true);

  for (wire::ChatMessageReaction& reaction : group_row_reactions(row))
    *m.add_reactions() = std::move(reaction);

  if (row.has_source_chat_id()) m.set_source_chat_id(row.source_chat_id());
  m.set_sent_at_ts(sent);
  m.set_delivered_at_ts(sent);
  m.set_sender_id(row.author_id());
  // Set even for id 0, so every converted record has a server id, unlike one where the field was
  // left unset.
  m.set_server_message_id(row.message_id());
  m.set_censored(row.censored());
  return m;
}

}  // namespace tavik::chat_local
