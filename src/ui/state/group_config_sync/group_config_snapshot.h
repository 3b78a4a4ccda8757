#pragma once
// A group's server-kept configuration against the local state: applying a
// snapshot the service sent, and building one from what this device holds.
// Only entries under the group's own "group id::" prefix count, both ways.
// Main thread only.

#include <string>
#include <string_view>
#include <vector>

#include "wire/proto/group_frames.pb.h"

namespace tavik::group_config_sync {

// In this order, each changed map saved at once: the roles, landing, photo
// and terms when not empty; the locked and read channels, locked categories,
// channel and role renames of the group replaced (an empty role rename
// removes it); its category renames merged in; its owners replaced by the
// account keys among them (none: the entry goes); a present name (trimmed,
// not blank) and bio written into the group's row when it has one.
void apply_group_config_snapshot(std::string_view group_id, const wire::GroupConfigSnapshot& snapshot);

// The group's configuration from local state: url_slug empty, role-rename
// keys without the prefix, name and bio absent without a row.
wire::GroupConfigSnapshot build_group_config_snapshot(std::string_view group_id);

// The role and owner edits a push carries: which role ids were added or
// removed and which accounts became or stopped being owners. The rest of a
// configuration edit is read off the local state itself.
struct ConfigEdits {
  std::vector<std::string> roles_added{};
  std::vector<std::string> roles_removed{};
  std::vector<std::string> owners_added{};
  std::vector<std::string> owners_removed{};

  // `later` on top of this: an entry added then removed ends removed, and
  // the other way round.
  void merge(const ConfigEdits& later);
};

// What the device edited on top of what the service said: `read`, with the
// local name and bio when present, the local renames over the read's, the
// local locked and read entries added, and the owed role and owner edits
// (an added role as the local state holds it, a removed role gone with its
// rename). Other roles and owners, landing, photo and terms stay the read's.
wire::GroupConfigSnapshot with_local_edits(wire::GroupConfigSnapshot read,
                                           const wire::GroupConfigSnapshot& local,
                                           const ConfigEdits& owed = {});

}  // namespace tavik::group_config_sync
