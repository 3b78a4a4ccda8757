/*
 * Wraps a bool in a record to store it and unwraps it on reading, so a stored false stays distinct
 * from no value.
 */
#include "src/ui/local_store/bool_values.h"

#include "client_store/typed_access.h"
#include "src/ui/local_store/proto/value_records.pb.h"

namespace tavik::local_store {

std::optional<bool> get_bool_value(std::string_view key) {
  auto record = app_client_store::get_value<store::BoolValue>(key);
  if (!record) return std::nullopt;
  return record->value();
}

void store_put_bool(std::string_view key, bool value) {
  store::BoolValue record;
  record.set_value(value);
  app_client_store::set_value(key, record);
}

}  // namespace tavik::local_store
