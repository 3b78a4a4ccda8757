#pragma once
// The background write of one custom role definition. Attempts follow the
// delays 0, 1000, 2000, 4000 and 8000 ms. A success ends it silently;
// Denied or Rejected end it at once; MissingRole, a 5xx, an answer that
// never arrived or a missing session try again. After the last attempt the
// divergence is logged and the role sync failure notice names the role;
// nothing local is rolled back: the next reconcile from the server decides.
// Main thread only.

#include <array>
#include <cstdint>
#include <string>
#include <variant>

#include "veltra/task.h"

namespace tavik::role_sync {

inline constexpr std::array<std::int64_t, 5> kRoleSyncRetryDelaysMs{0, 1000, 2000, 4000, 8000};

// What to bring to the server: the role made to exist with these settings,
// or removed.
struct RoleDefinitionOp {
  struct Create {
    bool hoist = false;
    std::int32_t position = 0;
    bool operator==(const Create&) const = default;
  };
  struct Delete {
    bool operator==(const Delete&) const = default;
  };
  std::variant<Create, Delete> change;

  static RoleDefinitionOp create(bool hoist, std::int32_t position) { return {Create{hoist, position}}; }
  static RoleDefinitionOp remove() { return {Delete{}}; }
  bool operator==(const RoleDefinitionOp&) const = default;
};

// The requests carry the group id and the role id; the role name (its
// display name) serves only the failure message.
veltra::Task<void> sync_role_definition(std::string group_id, std::string role_id, std::string role_name,
                                        RoleDefinitionOp op);

}  // namespace tavik::role_sync
