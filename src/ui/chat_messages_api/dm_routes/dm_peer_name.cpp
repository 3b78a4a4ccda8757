/*
 * Chooses between the peer's own display name and the caller's fallback. Both overloads need a
 * genesis record and a start that was not by phone; they differ only in where the audit lines come
 * from.
 */
#include "src/ui/chat_messages_api/dm_routes/dm_peer_name.h"

#include <optional>

#include "src/models/white_space.h"
#include "src/ui/chat_messages_api/dm_routes/dm_genesis.h"
#include "src/ui/chat_messages_api/dm_routes/dm_origin.h"
#include "src/ui/chat_messages_api/dm_routes/newest_audit_line.h"

namespace tavik::api {

namespace {

bool names_phone(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  return lower.find("phone") != std::string::npos;
}

// What dm_origin_matches answers, from a list already loaded: the newest
// audit line's method, else the record's.
bool began_by_phone(std::string_view chat_id, const DmGenesisRecord& record,
                    const std::vector<wire::ChatMessage>& cached) {
  // Must keep the same precedence as dm_origin_matches, line before record, or the two overloads
  // would name one chat differently.
  if (const auto line = newest_audit_line(chat_id, cached)) return names_phone(audit_line_method(*line));
  return names_phone(record.method());
}

std::string shown(const DmGenesisRecord& record, std::string_view fallback) {
  // The view points into the record, so the result is copied out before returning.
  const std::string_view display = models::trim_white_space(record.peer_display());
  return display.empty() ? std::string(fallback) : std::string(display);
}

}  // namespace

std::string dm_peer_display_name(std::string_view chat_id, std::string_view fallback) {
  auto record = dm_genesis_for(chat_id);
  // The record is tested first, so a chat without one returns before its messages are looked at.
  if (!record || dm_origin_matches(chat_id)) return std::string(fallback);
  return shown(*record, fallback);
}

std::string dm_peer_display_name(std::string_view chat_id, std::string_view fallback,
                                 const std::vector<wire::ChatMessage>& cached) {
  auto record = dm_genesis_for(chat_id);
  if (!record || began_by_phone(chat_id, *record, cached)) return std::string(fallback);
  return shown(*record, fallback);
}

}  // namespace tavik::api
