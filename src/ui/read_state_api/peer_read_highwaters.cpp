/*
 * Keeps a persistent map of how far the peer has read each direct-message chat. A new mark passes
 * through the id and chat checks into the stored signal, which uses the load and store functions
 * here to move the map from and to a ReadLatchList record. Loading and merging both go through
 * record_reported_mark, so marks only rise and the cap holds.
 */
#include "src/ui/read_state_api/peer_read_highwaters.h"

#include "client_store/typed_access.h"
#include "src/models/account_number.h"
#include "src/models/chat_ids.h"
#include "src/ui/read_state_api/proto/read_state_records.pb.h"

namespace tavik::api {

// The pair is cut at its first dash, and order does not matter. Equal ids are refused, so a chat
// with oneself does not count.
bool is_peer_dm_chat_id(std::string_view chat_id) {
  if (!chat_id.starts_with(models::kDmChatIdPrefix)) return false;
  const std::string_view pair = chat_id.substr(models::kDmChatIdPrefix.size());
  const auto dash = pair.find('-');
  if (dash == std::string_view::npos) return false;
  const std::string_view first = pair.substr(0, dash);
  const std::string_view second = pair.substr(dash + 1);
  return models::is_canonical_account_id(first) && models::is_canonical_account_id(second) && first != second;
}

ReportedMarks load_peer_read_highwaters() {
  ReportedMarks marks;
  const auto stored = app_client_store::get_value<ReadLatchList>(kPeerReadHighwatersKey);
  if (!stored) return marks;
  // Stored entries are replayed one by one, so a chat listed twice keeps its higher id.
  for (const auto& entry : stored->entries()) record_reported_mark(marks, entry.chat_id(), entry.snowflake());
  return marks;
}

void store_peer_read_highwaters(const ReportedMarks& marks) {
  ReadLatchList record;
  for (const auto& [id, snowflake] : marks) {
    auto* entry = record.add_entries();
    entry->set_chat_id(id);
    entry->set_snowflake(snowflake);
  }
  app_client_store::set_value(kPeerReadHighwatersKey, record);
}

void merge_peer_read_highwaters(std::string_view chat_id, std::int64_t message_id) {
  if (message_id <= 0 || !is_peer_dm_chat_id(chat_id)) return;
  // The callback's result tells the signal whether the map changed; a mark that already stood as
  // high gives false.
  PEER_READ_HIGHWATERS.change(
      [&](ReportedMarks& marks) { return record_reported_mark(marks, chat_id, message_id); });
}

}  // namespace tavik::api
