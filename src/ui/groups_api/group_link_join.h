#pragma once
// Joining a group by its link code (POST /v1/group-links/{code}/join). Main
// thread only.

#include <expected>
#include <string>

#include "src/ui/groups_api/group_update.h"
#include "veltra/task.h"

namespace tavik::groups_api {

struct JoinGroupLinkError {
  // The four refusals of the service carry its message; Failed (no answer,
  // an unreadable or unknown refusal, a reply for another link) carries none.
  enum class Kind { Cooldown, LinkDisabled, InvalidLink, NotFound, Failed };
  Kind kind = Kind::Failed;
  std::string message;
  bool operator==(const JoinGroupLinkError&) const = default;
};

inline constexpr std::string_view kInvalidGroupLinkText = "Enter a valid 10-character group link.";

// The joined group. The code is trimmed; an invalid code is refused as
// InvalidLink without a request; inspecting or signed out is Failed.
veltra::Task<std::expected<GroupRecord, JoinGroupLinkError>> join_group_link(std::string code);

}  // namespace tavik::groups_api
