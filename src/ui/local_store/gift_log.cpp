/*
 * Keeps an ordered list of unique ids in the local store. Each call reads the stored list, returns
 * without writing if the id is already there, and otherwise appends it, trims from the front if
 * the list is too large and writes the whole list back. Sizes come from varint lengths, not from
 * serializing.
 */
#include "src/ui/local_store/gift_log.h"

#include <google/protobuf/io/coded_stream.h>

#include <unordered_set>
#include <vector>

#include "client_store/typed_access.h"
#include "src/ui/local_store/capped_suffix.h"
#include "src/ui/local_store/proto/value_records.pb.h"
#include "src/ui/local_store/store_keys.h"

namespace tavik::local_store {

namespace {

using google::protobuf::io::CodedOutputStream;

// Int64ListValue holds one packed field: tag, payload length, payload.
std::size_t packed_list_size(std::size_t payload) {
  // An empty packed field is not written at all, so an emptied list measures 0, not tag plus
  // length.
  if (payload == 0) return 0;
  return 1 + CodedOutputStream::VarintSize64(payload) + payload;
}

}  // namespace

bool mark_gift_logged(std::int64_t gift_id) {
  store::Int64ListValue log =
      app_client_store::get_value<store::Int64ListValue>(kGiftLoggedIdsKey).value_or(store::Int64ListValue{});
  const std::unordered_set<std::int64_t> logged(log.values().begin(), log.values().end());
  if (logged.contains(gift_id)) return false;
  log.add_values(gift_id);

  // prefix[i]: payload bytes of the first i ids, so any suffix is measured without encoding.
  const auto count = static_cast<std::size_t>(log.values_size());
  std::vector<std::size_t> prefix(count + 1, 0);
  for (std::size_t i = 0; i < count; ++i) {
    // Ids 7 and -3 take 1 and 10 bytes as varints, so prefix is {0, 1, 11} and suffix_size(1) is 1
    // + 1 + 10 = 12.
    prefix[i + 1] = prefix[i] + CodedOutputStream::VarintSize64(static_cast<std::uint64_t>(log.values(i)));
  }
  auto suffix_size = [&](std::size_t k) { return packed_list_size(prefix[count] - prefix[k]); };

  if (suffix_size(0) > kGiftLogCapBytes) {
    std::size_t drop = oldest_to_drop(count, kGiftLogCapBytes, suffix_size);
    // If the suggested suffix is still over the cap, every id goes, since the empty suffix
    // measures 0.
    if (suffix_size(drop) > kGiftLogCapBytes) drop = count;
    auto* values = log.mutable_values();
    values->erase(values->begin(), values->begin() + static_cast<std::ptrdiff_t>(drop));
  }
  app_client_store::set_value(kGiftLoggedIdsKey, log);
  return true;
}

}  // namespace tavik::local_store
