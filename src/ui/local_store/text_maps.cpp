/*
 * Converts between standard containers and protobuf records for three shapes: text maps, maps of
 * text lists, and plain lists. Every load copies the record into a fresh container, and every
 * store builds a new record, so entries missing from the given container disappear from the stored
 * one. Only the plain list treats empty as a reason to remove its key; empty maps are still
 * written.
 */
#include "src/ui/local_store/text_maps.h"

#include "client_store/store_map.h"
#include "client_store/typed_access.h"
#include "src/ui/local_store/proto/value_records.pb.h"

namespace tavik::local_store {

TextMap load_text_map(std::string_view key) {
  auto stored = app_client_store::get_value<store::StringMapValue>(key);
  if (!stored) return {};
  // Protobuf maps iterate in no defined order; copying into the ordered TextMap sorts the entries
  // by key.
  return {stored->entries().begin(), stored->entries().end()};
}

void store_text_map(std::string_view key, const TextMap& map) {
  store::StringMapValue value;
  value.mutable_entries()->insert(map.begin(), map.end());
  app_client_store::set_value(key, value);
}

TextListMap load_text_list_map(std::string_view key) {
  auto stored = app_client_store::get_value<store::StringListMapValue>(key);
  TextListMap out;
  if (!stored) return out;
  // out[k] creates the entry before the list is filled, so a key with an empty list is kept: {"a":
  // []} loads as one entry, not none.
  for (const auto& [k, list] : stored->entries()) out[k].assign(list.values().begin(), list.values().end());
  return out;
}

void store_text_list_map(std::string_view key, const TextListMap& map) {
  store::StringListMapValue value;
  for (const auto& [k, list] : map) {
    // Indexing adds the key even when its list is empty, matching what the load keeps.
    auto& entry = (*value.mutable_entries())[k];
    entry.mutable_values()->Assign(list.begin(), list.end());
  }
  app_client_store::set_value(key, value);
}

std::vector<std::string> load_text_list(std::string_view key) {
  auto stored = app_client_store::get_value<store::StringListValue>(key);
  if (!stored) return {};
  return {stored->values().begin(), stored->values().end()};
}

void store_text_list_or_remove(std::string_view key, const std::vector<std::string>& list) {
  if (list.empty()) {
    // A later load returns an empty list for the missing key, so callers of the load see no
    // difference.
    app_client_store::remove_value(key);
    return;
  }
  store::StringListValue value;
  value.mutable_values()->Assign(list.begin(), list.end());
  app_client_store::set_value(key, value);
}

}  // namespace tavik::local_store
