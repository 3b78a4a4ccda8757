/*
 * Wraps a text in a StringValue record on writing and unwraps it on reading, so an empty text
 * stays distinct from an absent key.
 */
#include "src/ui/local_store/string_values.h"

#include "client_store/typed_access.h"
#include "src/ui/local_store/proto/value_records.pb.h"

namespace tavik::local_store {

std::optional<std::string> get_string_value(std::string_view key) {
  auto record = app_client_store::get_value<store::StringValue>(key);
  if (!record) return std::nullopt;
  // The record is a local copy, so its text can be moved out.
  return std::move(*record->mutable_value());
}

void put_string_value(std::string_view key, std::string_view text) {
  store::StringValue record;
  record.set_value(std::string(text));
  app_client_store::set_value(key, record);
}

}  // namespace tavik::local_store
