/*
 * Reads and writes the two stored values behind the lootbox signals, each wrapped in an I64Value
 * record. The two loaders serve as the signals' initialisers, while the store function writes both
 * keys and only then schedules the push.
 */
#include "src/ui/brainrot_catalog/lootbox/lootbox_state.h"

#include <limits>

#include "client_store/typed_access.h"
#include "src/ui/local_store/proto/value_records.pb.h"
#include "src/ui/state/user_state_sync/user_state_push.h"

namespace tavik::lootbox {
namespace {

void store_i64(std::string_view key, std::int64_t value) {
  store::I64Value record;
  record.set_value(value);
  app_client_store::set_value(key, record);
}

}  // namespace

std::int64_t load_lootbox_last_utc_hour() {
  const auto stored = app_client_store::get_value<store::I64Value>(kLootboxLastUtcHourKey);
  return stored ? stored->value() : 0;
}

std::uint32_t initial_lootbox_count() {
  const auto stored = app_client_store::get_value<store::I64Value>(kLootboxCountKey);
  // The range is checked before the narrowing cast: a stored 4,294,967,297 would otherwise wrap
  // round to 1.
  if (!stored || stored->value() < 0 || stored->value() > std::numeric_limits<std::uint32_t>::max()) return 0;
  return static_cast<std::uint32_t>(stored->value());
}

void store_lootbox_state(std::uint32_t count, std::int64_t hour) {
  store_i64(kLootboxCountKey, count);
  store_i64(kLootboxLastUtcHourKey, hour);
  user_state_sync::schedule_user_state_push();
}

}  // namespace tavik::lootbox
