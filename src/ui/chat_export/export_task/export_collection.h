#pragma once
// What an export has collected while it pages through a chat's history: the
// messages in reply order, the server ids already taken, and the next local
// id. The export task and its benchmark share it. Main thread only.

#include <cstdint>
#include <optional>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "src/ui/chat_export/proto/export_progress.pb.h"
#include "wire/proto/chat_messages.pb.h"

namespace tavik::chat_export {

struct ExportCollection {
  wire::ChatMessageList collected;
  std::unordered_set<std::int64_t> seen;
  std::uint32_t next_local_id = 0;
  // The first entries of `collected` that the store holds already.
  int stored = 0;
};

// The chat's stored collection; absent or undecodable reads as empty.
ExportCollection load_export_collection(std::string_view chat_id);

// Appends the page's rows in reply order, each converted as the own account
// sees it, except rows newer than `bound_ts` (Unix seconds) and rows whose
// id was taken already.
void collect_rows(ExportCollection& collection, const std::vector<wire::MessageRow>& rows,
                  std::int64_t bound_ts, std::optional<std::string_view> own_account_id);

// Stores the record, with the collected count, and the collected messages:
// the entries the store lacks are appended to the stored list, so a page
// costs its own rows, not the whole list again.
void save_export_collection(std::string_view chat_id, ExportProgress& progress, ExportCollection& collection);

}  // namespace tavik::chat_export
