#pragma once
// Merging a page of a chat's history into the list the chat shows. Pure
// functions: the caller reads the list, the outbox and the clock, and
// applies the result.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "src/ui/chat_history_api/chat_history.h"
#include "wire/proto/chat_messages.pb.h"

namespace tavik::history_sync {

// An unsent record younger than this stays although the server lacks it;
// one the service refused (it carries its send failure) always stays.
inline constexpr std::int64_t kUnsentGraceSecs = 60;
// Clocks of this device and the server may differ this much.
inline constexpr std::int64_t kClockSkewMs = 60'000;

struct LatestPageContext {
  std::int64_t now_secs = 0;  // Unix seconds, when the answer is merged
  // When the request went out, Unix ms: a complete page that is empty can
  // know only the messages sent before it.
  std::int64_t requested_at_ms = 0;
  std::function<bool(std::string_view nonce)> outbox_has;  // unset: nothing queued
  std::optional<std::string> own_account_id;
};

struct LatestPageMerge {
  std::vector<wire::ChatMessage> messages;  // in list order
  std::uint32_t next_local_id = 1;
  // The largest id of the page's id list: the last-delivered mark.
  std::optional<std::int64_t> delivered_up_to;
  // The largest id among the new rows written by someone else.
  std::optional<std::int64_t> read_up_to;
};

// The latest page merged into `list`: the keep rules, nonce confirmations,
// new rows as local records numbered from `next_local_id`, deletions,
// censoring, call outcomes and edits of known messages, reply texts, and the
// list sorted. None when the page brings nothing new and changes nothing:
// then nothing is to be written, marked or reported.
std::optional<LatestPageMerge> merge_latest_page(const std::vector<wire::ChatMessage>& list,
                                                 const api::HistoryPage& page, std::uint32_t next_local_id,
                                                 const LatestPageContext& context);

struct AppendedRows {
  std::vector<wire::ChatMessage> messages;  // in list order
  std::uint32_t next_local_id = 1;
  std::size_t appended = 0;
};

// The rows of an older page or of a page ending at a message appended to
// `list`: rows whose id the list already holds are left out, the rest become
// local records numbered from `next_local_id`, reply texts are filled from
// the whole list and the list is sorted (also when nothing was appended).
AppendedRows append_history_rows(std::vector<wire::ChatMessage> list,
                                 const std::vector<wire::MessageRow>& rows, std::uint32_t next_local_id,
                                 std::optional<std::string_view> own_account_id);

}  // namespace tavik::history_sync
