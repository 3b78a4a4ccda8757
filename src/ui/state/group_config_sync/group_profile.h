#pragma once
// Renaming a group or changing its description from this device: the user's
// stored group row changes, the user-state push carries it to the user's
// other sessions, the group's configuration is published again, and a new
// name goes to the service. Main thread only.

#include <optional>
#include <string>
#include <string_view>

namespace tavik::group_config_sync {

// Nothing unless the signed-in account holds "Manage channels" in the group
// and has a stored row for it. A given name, trimmed, replaces the stored one
// when it is not empty and differs; a given bio replaces the stored one when
// it differs. When something changed: the rows are saved, the user-state push
// scheduled and the configuration pushed; a changed name is also sent with
// PATCH /v1/groups/{group} in a background task (its failure leaves the
// local name).
void save_group_profile(std::string_view group_id, std::optional<std::string> name,
                        std::optional<std::string> bio);

// The group-link flag of the group's stored row; saved when the row exists
// and the flag differs.
void set_local_group_link_enabled(std::string_view group_id, bool enabled);

// The name of the group's stored row, as another member renamed the group:
// saved when the row exists and the non-empty name differs. Nothing is sent.
void set_local_group_name(std::string_view group_id, const std::string& name);

}  // namespace tavik::group_config_sync
