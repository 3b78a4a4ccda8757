/*
 * Keeps one route per account in CONTACT_SOURCES and converts the map to and from its stored
 * record. record_contact_source adds an entry through the signal and then schedules the user-state
 * push, while save_contact_sources replaces the whole map without scheduling one.
 */
#include "src/ui/contacts/contact_sources/contact_sources.h"

#include "client_store/typed_access.h"
#include "src/ui/local_store/proto/value_records.pb.h"
#include "src/ui/state/app_switches/app_switches.h"

namespace tavik::contacts {

ContactSources load_contact_sources() {
  ContactSources sources;
  auto map = app_client_store::get_value<store::StringMapValue>(kContactSourcesKey);
  if (map) sources.insert(map->entries().begin(), map->entries().end());
  return sources;
}

namespace detail {

void store_contact_sources(const ContactSources& sources) {
  store::StringMapValue map;
  map.mutable_entries()->insert(sources.begin(), sources.end());
  app_client_store::set_value(kContactSourcesKey, map);
}

}  // namespace detail

void save_contact_sources(const ContactSources& sources) { CONTACT_SOURCES.set(sources); }

bool record_contact_source(std::string_view account_id, std::string_view route) {
  if (account_id.empty() || route.empty()) return false;
  // A cheap check that avoids opening a write for an account that is already recorded.
  if (CONTACT_SOURCES.peek().contains(account_id)) return false;
  bool added = false;
  CONTACT_SOURCES.change([&](ContactSources& sources) {
    // Asked again under the write: another writer may have added it.
    added = sources.try_emplace(std::string(account_id), std::string(route)).second;
    return added;
  });
  // Scheduled after the change call has returned, so the new entry is already in the map.
  if (added) app_switches::schedule_user_state_push();
  return added;
}

std::optional<std::string> contact_source_for(std::string_view account_id) {
  const ContactSources& sources = CONTACT_SOURCES.peek();
  auto it = sources.find(account_id);
  // A whole map that was loaded or saved may hold an empty route, which counts as none.
  if (it == sources.end() || it->second.empty()) return std::nullopt;
  return it->second;
}

}  // namespace tavik::contacts
