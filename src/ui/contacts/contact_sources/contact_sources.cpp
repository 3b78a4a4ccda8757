#include "src/ui/contacts/contact_sources/contact_sources.h"

#include "client_store/typed_access.h"
#include "src/ui/local_store/proto/value_records.pb.h"

namespace tavik::contacts {

ContactSources load_contact_sources() {
  ContactSources sources;
  auto map = app_client_store::get_value<store::StringMapValue>(kContactSourcesKey);
  if (map) sources.insert(map->entries().begin(), map->entries().end());
  return sources;
}

void save_contact_sources(const ContactSources& sources) {
  store::StringMapValue map;
  map.mutable_entries()->insert(sources.begin(), sources.end());
  app_client_store::set_value(kContactSourcesKey, map);
}

bool record_contact_source(std::string_view account_id, std::string_view route) {
  if (account_id.empty() || route.empty()) return false;
  auto map = app_client_store::get_value<store::StringMapValue>(kContactSourcesKey)
                 .value_or(store::StringMapValue{});
  auto [_, added] = map.mutable_entries()->try_emplace(std::string(account_id), std::string(route));
  if (added) app_client_store::set_value(kContactSourcesKey, map);
  return added;
}

std::optional<std::string> contact_source_for(std::string_view account_id) {
  auto map = app_client_store::get_value<store::StringMapValue>(kContactSourcesKey);
  if (!map) return std::nullopt;
  auto it = map->entries().find(std::string(account_id));
  if (it == map->entries().end() || it->second.empty()) return std::nullopt;
  return it->second;
}

}  // namespace tavik::contacts
