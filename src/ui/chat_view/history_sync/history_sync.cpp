/*
 * Fetches a channel's history pages and applies their side effects before handing the result on
 * unchanged. A page raises the peer's read mark and lifts the channel's group denial; a page from
 * sync_chat_history also settles its call lines. A refusal is sorted by error kind first and by
 * its code second, so a group code on a server error leaves no denial.
 */
#include "src/ui/chat_view/history_sync/history_sync.h"

#include <string_view>
#include <utility>

#include "src/models/white_space.h"
#include "src/ui/chat_view/history_sync/history_call_lines.h"
#include "src/ui/read_state_api/peer_read_highwaters.h"
#include "src/ui/state/ui_flags/ui_flags.h"
#include "veltra/time.h"

namespace tavik::history_sync {

namespace {

bool is_group_refusal(std::string_view code) {
  return code == "group_restricted" || code == "group_muted" || code == "group_deleted" ||
         code == "group_region_blocked";
}

bool refused_for(const api::HistoryFailure& failure) {
  return failure.error.kind == api::ApiError::Kind::Forbidden ||
         failure.error.kind == api::ApiError::Kind::NotFound;
}

// Shared by both fetches, so a successful gap fill lifts a group denial too. The peek first keeps
// the signal unwritten when there is nothing to erase.
void apply_page(const std::string& channel_id, const api::HistoryPage& page) {
  if (page.peer_read_through_message_id) {
    api::merge_peer_read_highwaters(channel_id, *page.peer_read_through_message_id);
  }
  if (GROUP_ACCESS_DENIALS.peek().contains(channel_id)) {
    GROUP_ACCESS_DENIALS.with_mut([&](auto& denials) { denials.erase(channel_id); });
  }
}

void apply_refusal(const std::string& channel_id, const api::HistoryFailure& failure) {
  if (!refused_for(failure)) return;
  if (is_group_refusal(failure.code)) {
    note_group_refusal(channel_id, failure);
  } else if (failure.code == "lobby_age_unverified") {
    ui_flags::LOBBY_AGE_UNVERIFIED.set(true);
  }
}

}  // namespace

// Checks kind and code itself because callers outside this file pass in failures of every sort. A
// later refusal replaces the stored one.
void note_group_refusal(const std::string& channel_id, const api::HistoryFailure& failure) {
  if (!refused_for(failure) || !is_group_refusal(failure.code)) return;
  std::string message = failure.message;
  // Only a blank message is replaced, such as "  "; other text is kept as sent, with its outer
  // spaces.
  if (models::trim_white_space(message).empty()) message = kGroupInaccessibleText;
  GROUP_ACCESS_DENIALS.with_mut([&](auto& denials) {
    denials[channel_id] = {failure.code, std::move(message)};
  });
}

veltra::Task<std::expected<api::HistoryPage, api::HistoryFailure>> sync_chat_history(
    std::string channel_id, std::optional<std::uint32_t> limit, std::optional<std::int64_t> before) {
  auto page = co_await api::fetch_chat_history(channel_id, limit, before);
  if (!page) {
    apply_refusal(channel_id, page.error());
    co_return page;
  }
  apply_page(channel_id, *page);
  // The call line code works in Unix seconds, the clock in milliseconds.
  settle_history_call_lines(channel_id, page->rows, veltra::wall_clock_unix_ms() / 1000);
  co_return page;
}

veltra::Task<std::expected<api::HistoryPage, api::HistoryFailure>> sync_chat_after(
    std::string channel_id, std::int64_t after, std::optional<std::uint32_t> limit) {
  auto page = co_await api::fetch_chat_after(channel_id, after, limit);
  if (!page) {
    // Narrower than apply_refusal: the lobby code counts only on Forbidden, so a NotFound carrying
    // it leaves the flag alone, and group codes are ignored here.
    if (page.error().error.kind == api::ApiError::Kind::Forbidden &&
        page.error().code == "lobby_age_unverified") {
      ui_flags::LOBBY_AGE_UNVERIFIED.set(true);
    }
    co_return page;
  }
  apply_page(channel_id, *page);
  co_return page;
}

}  // namespace tavik::history_sync
