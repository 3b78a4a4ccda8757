/*
 * Carries a group's channel-access refresh from the request to the global state. A refresh records
 * a fresh ticket for the group, then a session task reads the pages into a collector. Only a
 * complete read goes on to the ticket check, the currency check and the write. The entry map and
 * the applied record change together, because the next refresh relies on that record to know which
 * entries to replace.
 */
#include "src/ui/state/group_config_sync/channel_access_refresh.h"

#include <algorithm>
#include <atomic>
#include <limits>
#include <utility>

#include "src/models/white_space.h"
#include "src/ui/groups_api/group_lists.h"
#include "src/ui/groups_api/group_pages.h"
#include "src/ui/state/identity/session_tasks.h"
#include "veltra/spawn.h"

namespace tavik::group_config_sync {

namespace {

// Process-wide and never reset, so a ticket is never handed out twice.
std::atomic<std::uint64_t> last_ticket{0};

// A failed exchange reloads current, so the loop retries with the newest value. On success current
// still holds the old value, hence the + 1: a stored 4 hands out 5. At the maximum the counter
// stays put instead of wrapping to 0.
std::uint64_t next_ticket() {
  std::uint64_t current = last_ticket.load();
  while (current != std::numeric_limits<std::uint64_t>::max() &&
         !last_ticket.compare_exchange_weak(current, current + 1)) {
  }
  return current == std::numeric_limits<std::uint64_t>::max() ? current : current + 1;
}

// A group without a row counts as revision 0, which holds back no answer with a non-negative
// revision.
std::int64_t known_searchability_revision(std::string_view group_id) {
  const auto& rows = groups_api::USER_GROUPS.peek();
  auto row = std::ranges::find(rows, group_id, &wire::UserGroupRecord::id);
  return row == rows.end() ? 0 : row->searchability_revision();
}

bool holds_latest_ticket(std::string_view group_id, std::uint64_t ticket) {
  const auto& tickets = *CHANNEL_ACCESS_TICKETS;
  auto found = tickets.find(group_id);
  return found != tickets.end() && found->second == ticket;
}

void apply_answer(const std::string& group_id, std::uint64_t ticket, const ChannelAccessAnswer& answer) {
  if (!holds_latest_ticket(group_id, ticket)) return;
  const auto& applied_map = CHANNEL_ACCESS_APPLIED.peek();
  auto found = applied_map.find(group_id);
  const AppliedChannelAccess* applied = found == applied_map.end() ? nullptr : &found->second;
  if (!is_current_answer(answer, known_searchability_revision(group_id), applied)) return;
  // applied points into applied_map, so the merge that reads it has to come before with_mut
  // changes that map.
  groups_api::CHANNEL_ACCESS.set(with_answer_applied(groups_api::CHANNEL_ACCESS.peek(), applied, answer));
  CHANNEL_ACCESS_APPLIED.with_mut(
      [&](AppliedChannelAccessMap& map) { map.insert_or_assign(group_id, applied_record(answer)); });
}

}  // namespace

void refresh_channel_access(std::string_view group_id) {
  const std::string_view id = models::trim_white_space(group_id);
  if (id.empty()) return;
  const std::uint64_t ticket = next_ticket();
  // From here on, a refresh already running for this group no longer holds the latest ticket and
  // cannot write.
  CHANNEL_ACCESS_TICKETS->insert_or_assign(std::string(id), ticket);
  identity::spawn_for_session(hydrate_channel_access(std::string(id), ticket));
}

veltra::Task<void> hydrate_channel_access(std::string group_id, std::uint64_t ticket) {
  group_id = std::string(models::trim_white_space(group_id));
  if (group_id.empty()) co_return;
  ChannelAccessCollector collector;
  // The collector lives in this coroutine's frame, so the lambda's reference to it stays valid
  // while the read is suspended.
  auto read = co_await groups_api::read_group_pages<groups_api::ListChannelAccessResponse>(
      group_id, "channel-access",
      [&collector](groups_api::ListChannelAccessResponse& page) { return collector.take(page); });
  if (!read) co_return;
  // Nothing below waits: no other task runs between the ticket check and
  // the write.
  apply_answer(group_id, ticket, collector.answer());
}

}  // namespace tavik::group_config_sync
