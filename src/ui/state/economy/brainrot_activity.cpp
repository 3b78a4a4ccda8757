/*
 * Keeps a size-limited list of activity entries in the store and in a global signal. Recording
 * reads the stored list, gives the new entry the next id, starts a background post of it, appends
 * it and passes the whole list to the capped save. That save drops entries from the front until
 * the encoded list fits, then writes the store and after it the signal. The user-state push is
 * asked for last.
 */
#include "src/ui/state/economy/brainrot_activity.h"

#include <algorithm>
#include <utility>

#include "client_store/typed_access.h"
#include "src/ui/chat_messages_api/lootbox/brainrot_activity_post.h"
#include "src/ui/local_store/proto/chat_records.pb.h"
#include "src/ui/state/identity/session_tasks.h"
#include "src/ui/state/user_state_sync/user_state_push.h"
#include "veltra/spawn.h"
#include "veltra/time.h"

namespace tavik::economy {

namespace {

BrainrotActivityEntry from_record(const wire::BrainrotActivityRecord& r) {
  BrainrotActivityEntry e;
  e.id = r.id();
  e.kind = r.kind();
  e.title = r.title();
  e.detail = r.detail();
  e.time = r.time();
  e.created_at_ms = r.created_at_ms();
  if (r.has_counterparty()) e.counterparty = r.counterparty();
  return e;
}

wire::BrainrotActivityRecord to_record(const BrainrotActivityEntry& e) {
  wire::BrainrotActivityRecord r;
  r.set_id(e.id);
  r.set_kind(e.kind);
  r.set_title(e.title);
  r.set_detail(e.detail);
  r.set_time(e.time);
  r.set_created_at_ms(e.created_at_ms);
  if (e.counterparty) r.set_counterparty(*e.counterparty);
  return r;
}

// Leaves out the entries before `from`, so a shortened list can be measured without erasing
// anything.
store::BrainrotActivityList to_list(const std::vector<BrainrotActivityEntry>& entries, std::size_t from) {
  store::BrainrotActivityList list;
  for (std::size_t i = from; i < entries.size(); ++i) *list.add_entries() = to_record(entries[i]);
  return list;
}

}  // namespace

std::vector<BrainrotActivityEntry> init_brainrot_activity_signal() {
  const auto stored = app_client_store::get_value<store::BrainrotActivityList>(kBrainrotActivityKey);
  std::vector<BrainrotActivityEntry> entries;
  if (!stored) return entries;
  for (const auto& record : stored->entries()) entries.push_back(from_record(record));
  return entries;
}

void save_brainrot_activity_capped(std::vector<BrainrotActivityEntry> entries) {
  std::size_t drop = 0;
  if (to_list(entries, 0).ByteSizeLong() > kBrainrotActivityMaxBytes) {
    // The fewest oldest entries whose removal fits; the size only shrinks as
    // more are dropped, so a binary search finds it.
    std::size_t low = 1, high = entries.size();
    // Being over the limit means there is at least one entry and dropping none is ruled out, so
    // the search starts at 1. If only the last two of five fit, mid 3 fits and sets high to 3, mid
    // 2 doesn't and sets low to 3, and three are dropped. A single entry over the limit is dropped
    // itself.
    while (low < high) {
      const std::size_t mid = low + (high - low) / 2;
      if (to_list(entries, mid).ByteSizeLong() <= kBrainrotActivityMaxBytes)
        high = mid;
      else
        low = mid + 1;
    }
    drop = low;
  }
  entries.erase(entries.begin(), entries.begin() + static_cast<std::ptrdiff_t>(drop));
  app_client_store::set_value(kBrainrotActivityKey, to_list(entries, 0));
  BRAINROT_ACTIVITY.set(std::move(entries));
}

void record_brainrot_activity(std::string kind, std::string title, std::string detail,
                              std::optional<std::string> counterparty) {
  std::vector<BrainrotActivityEntry> entries = init_brainrot_activity_signal();
  // Starting from 0 gives the first entry of an empty list id 1.
  std::uint32_t largest = 0;
  for (const auto& entry : entries) largest = std::max(largest, entry.id);
  BrainrotActivityEntry entry;
  entry.id = largest + 1;
  entry.kind = std::move(kind);
  entry.title = std::move(title);
  entry.detail = std::move(detail);
  entry.time = "now";
  entry.created_at_ms = veltra::wall_clock_unix_ms();
  entry.counterparty = std::move(counterparty);
  // The record is built from the entry here, before the next line moves the entry away.
  identity::spawn_for_session(api::post_brainrot_activity(to_record(entry)));
  entries.push_back(std::move(entry));
  save_brainrot_activity_capped(std::move(entries));
  user_state_sync::schedule_user_state_push();
}

}  // namespace tavik::economy
