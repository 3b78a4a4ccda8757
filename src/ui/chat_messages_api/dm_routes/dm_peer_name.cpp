#include "src/ui/chat_messages_api/dm_routes/dm_peer_name.h"

#include <optional>

#include "src/models/white_space.h"
#include "src/ui/body_markers/audit_line.h"
#include "src/ui/chat_messages_api/dm_routes/dm_genesis.h"
#include "src/ui/chat_messages_api/dm_routes/dm_origin.h"

namespace tavik::api {

namespace {

bool names_phone(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  return lower.find("phone") != std::string::npos;
}

// What dm_origin_matches answers, from a list already loaded: the newest
// audit line's method, else the record's.
bool began_by_phone(const DmGenesisRecord& record, const std::vector<wire::ChatMessage>& cached) {
  for (auto it = cached.rbegin(); it != cached.rend(); ++it) {
    const std::string_view text = it->text();
    if (!body_markers::is_chat_audit_line(text)) continue;
    return names_phone(text.substr(text.find(" by ") + 4));
  }
  return names_phone(record.method());
}

std::string shown(const DmGenesisRecord& record, std::string_view fallback) {
  const std::string_view display = models::trim_white_space(record.peer_display());
  return display.empty() ? std::string(fallback) : std::string(display);
}

}  // namespace

std::string dm_peer_display_name(std::string_view chat_id, std::string_view fallback) {
  auto record = dm_genesis_for(chat_id);
  if (!record || dm_origin_matches(chat_id)) return std::string(fallback);
  return shown(*record, fallback);
}

std::string dm_peer_display_name(std::string_view chat_id, std::string_view fallback,
                                 const std::vector<wire::ChatMessage>& cached) {
  auto record = dm_genesis_for(chat_id);
  if (!record || began_by_phone(*record, cached)) return std::string(fallback);
  return shown(*record, fallback);
}

}  // namespace tavik::api
