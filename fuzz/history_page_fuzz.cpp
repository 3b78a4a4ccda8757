// Bytes as the answer body of a history request, decoded as the request
// decodes it and merged as the latest page into a fixed list that holds ids
// at their extremes, a repeated server id, unsent, queued and audit records,
// an open call line and a censored message. Besides not crashing: the result
// is in list order; every row's id is some record's server id; server ids and
// local ids are each held once; the new local ids continue the counter; and
// merging the same page into the result again changes nothing.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/support/quiet_main_thread.h"
#include "src/ui/chat_history_api/chat_history.h"
#include "src/ui/chat_local/message_from_row.h"
#include "src/ui/chat_view/history_sync/latest_page_merge.h"

namespace {

using tavik::history_sync::LatestPageContext;
using tavik::history_sync::merge_latest_page;
using tavik::wire::ChatMessage;

void check(bool ok) {
  if (!ok) std::abort();
}

constexpr std::int64_t kNowSecs = 1'767'225'600;  // 2026-01-01
constexpr std::uint32_t kNextLocalId = 20;

ChatMessage record(std::uint32_t id, std::int64_t sent, std::string text,
                   std::optional<std::int64_t> server_id, std::string nonce = {}) {
  ChatMessage m;
  m.set_id(id);
  m.set_sent_at_ts(sent);
  m.set_text(std::move(text));
  if (server_id) m.set_server_message_id(*server_id);
  if (!nonce.empty()) m.set_client_nonce(std::move(nonce));
  return m;
}

std::vector<ChatMessage> fixed_list() {
  constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
  constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
  std::vector<ChatMessage> list{
      record(1, std::numeric_limits<std::int64_t>::min(), "oldest", kMin),
      record(2, 0, "zero", 0),
      record(3, 10, "one", 1),
      record(4, 10, "one again", 1),
      record(5, kNowSecs - 10, "young unsent", std::nullopt, "n-young"),
      record(6, kNowSecs - 600, "old unsent", std::nullopt, "n-old"),
      record(7, kNowSecs - 600, "queued", std::nullopt, "queued"),
      record(8, 5, "[chat-audit] pinned", std::nullopt),
      record(9, 5, "[chat-audit] A found you by name", std::nullopt),
      record(10, 100, "[app-call:c1:voice_1on1] Call", 7'000'000'000),
      record(11, 200, "censored", 8'000'000'000),
      record(12, std::numeric_limits<std::int64_t>::max(), "newest", kMax),
      record(13, kNowSecs, "future", std::nullopt, "n-future"),
  };
  list[10].set_censored(true);
  return list;
}

bool in_list_order(const std::vector<ChatMessage>& list) {
  for (std::size_t i = 1; i < list.size(); ++i) {
    const ChatMessage& a = list[i - 1];
    const ChatMessage& b = list[i];
    if (a.sent_at_ts() != b.sent_at_ts()) {
      if (a.sent_at_ts() > b.sent_at_ts()) return false;
      continue;
    }
    const bool both = a.has_server_message_id() && b.has_server_message_id();
    if (both ? a.server_message_id() > b.server_message_id() : a.id() > b.id()) return false;
  }
  return true;
}

bool same(const std::vector<ChatMessage>& a, const std::vector<ChatMessage>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i].SerializeAsString() != b[i].SerializeAsString()) return false;
  }
  return true;
}

}  // namespace

// The rows' local times read the device offset, a signal of the main thread.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  tavik::fuzz::start_quiet_main_thread();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto decoded = tavik::chat_local::decode_list_messages_response(
      std::string_view(reinterpret_cast<const char*>(data), size));
  if (!decoded) return 0;
  const tavik::api::HistoryPage page = tavik::api::history_page_of(std::move(*decoded));

  LatestPageContext context;
  context.now_secs = kNowSecs;
  context.requested_at_ms = kNowSecs * 1000 - 5000;
  context.outbox_has = [](std::string_view nonce) { return nonce == "queued"; };
  context.own_account_id = "tavikaccountid7";

  const std::vector<ChatMessage> list = fixed_list();
  const auto merged = merge_latest_page(list, page, kNextLocalId, context);
  if (!merged) {
    // Nothing to write: the list already held every row.
    for (const auto& row : page.rows) {
      check(std::any_of(list.begin(), list.end(), [&](const ChatMessage& message) {
        return message.has_server_message_id() && message.server_message_id() == row.message_id();
      }));
    }
    return 0;
  }
  const auto& result = merged->messages;
  check(in_list_order(result));

  std::set<std::int64_t> server_ids;
  std::set<std::uint32_t> local_ids;
  std::uint32_t highest_new = kNextLocalId - 1;
  for (const auto& message : result) {
    if (message.has_server_message_id()) check(server_ids.insert(message.server_message_id()).second);
    check(local_ids.insert(message.id()).second);
    if (message.id() >= kNextLocalId) highest_new = std::max(highest_new, message.id());
  }
  for (const auto& row : page.rows) check(server_ids.contains(row.message_id()));
  check(merged->next_local_id == highest_new + 1);
  if (!page.message_ids.empty()) {
    check(merged->delivered_up_to == *std::max_element(page.message_ids.begin(), page.message_ids.end()));
  }

  const auto again = merge_latest_page(result, page, merged->next_local_id, context);
  if (again) {
    check(same(again->messages, result));
    check(again->next_local_id == merged->next_local_id);
    check(!again->read_up_to);
  }
  return 0;
}
