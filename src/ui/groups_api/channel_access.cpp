/*
 * Converts channel access entries between their in-memory form and the protobuf record in the
 * client store. The load and the save mirror each other field by field, so a field added to
 * ChannelAccess has to be handled in both or it is lost on the next round trip. CHANNEL_ACCESS
 * takes both functions as its load and save.
 */
#include "src/ui/groups_api/channel_access.h"

#include "client_store/typed_access.h"
#include "src/ui/groups_api/proto/channel_access.pb.h"

namespace tavik::groups_api {

ChannelAccessEntries load_channel_access() {
  auto stored = app_client_store::get_value<stored::ChannelAccessMap>(kChannelAccessKey);
  // Callers can't tell a failed read from a stored map without entries: both give an empty result.
  if (!stored) return {};
  ChannelAccessEntries entries;
  for (const auto& [channel_id, access] : stored->entries()) {
    entries.emplace(channel_id, ChannelAccess{{access.view_roles().begin(), access.view_roles().end()},
                                              {access.send_roles().begin(), access.send_roles().end()},
                                              access.view_all(),
                                              access.send_all()});
  }
  return entries;
}

void save_channel_access(const ChannelAccessEntries& entries) {
  stored::ChannelAccessMap map;
  auto& stored_entries = *map.mutable_entries();
  for (const auto& [channel_id, access] : entries) {
    // operator[] inserts a blank record and returns a reference to it, so the lines below fill the
    // map in place.
    stored::ChannelAccess& out = stored_entries[channel_id];
    out.mutable_view_roles()->Assign(access.view_roles.begin(), access.view_roles.end());
    out.mutable_send_roles()->Assign(access.send_roles.begin(), access.send_roles.end());
    out.set_view_all(access.view_all);
    out.set_send_all(access.send_all);
  }
  app_client_store::set_value(kChannelAccessKey, map);
}

}  // namespace tavik::groups_api
