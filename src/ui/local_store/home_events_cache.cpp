/*
 * Trims a list of events to its newest part and stores it as one record. The entry limit is
 * applied first, so the byte sizes are computed for at most kHomeEventsMaxEntries events;
 * oldest_to_drop then picks the cut for the byte limit. The record is written on every call, even
 * when nothing is left to keep.
 */
#include "src/ui/local_store/home_events_cache.h"

#include <google/protobuf/io/coded_stream.h>

#include "client_store/typed_access.h"
#include "src/ui/local_store/capped_suffix.h"
#include "src/ui/local_store/store_keys.h"

namespace tavik::local_store {

namespace {

using google::protobuf::io::CodedOutputStream;

// HomeEventRecordsList holds one length-delimited field 1 per event.
std::size_t entry_field_size(const store::HomeEventRecord& event) {
  // The length prefix varies with the body: a 300-byte event takes 1 + 2 + 300 = 303 bytes.
  const std::size_t body = event.ByteSizeLong();
  return 1 + CodedOutputStream::VarintSize64(body) + body;
}

}  // namespace

std::size_t save_home_events_capped(std::vector<store::HomeEventRecord> events) {
  if (events.size() > kHomeEventsMaxEntries) {
    events.erase(events.begin(), events.end() - static_cast<std::ptrdiff_t>(kHomeEventsMaxEntries));
  }
  // prefix[i]: encoded bytes of the first i events, so every trial suffix is measured without encoding.
  const std::size_t count = events.size();
  std::vector<std::size_t> prefix(count + 1, 0);
  for (std::size_t i = 0; i < count; ++i) prefix[i + 1] = prefix[i] + entry_field_size(events[i]);
  // The list adds nothing around its entries, so the sum of the entry sizes is its whole encoding.
  auto suffix_size = [&](std::size_t k) { return prefix[count] - prefix[k]; };

  std::size_t drop = 0;
  if (suffix_size(0) > kHomeEventsCapBytes) {
    drop = oldest_to_drop(count, kHomeEventsCapBytes, suffix_size);
    // Covers a newest event that is over the cap by itself: dropping all of them measures 0.
    if (suffix_size(drop) > kHomeEventsCapBytes) drop = count;
  }
  store::HomeEventRecordsList list;
  list.mutable_entries()->Reserve(static_cast<int>(count - drop));
  // Moving empties the source events, so this has to come after all measuring.
  for (std::size_t i = drop; i < count; ++i) *list.add_entries() = std::move(events[i]);
  app_client_store::set_value(kHomeEventsKey, list);
  return count - drop;
}

}  // namespace tavik::local_store
