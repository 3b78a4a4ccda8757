#pragma once
// The Block list page of the settings: the accounts the user blocked, each
// with an "Unblock" pill; in Law Enforcement mode the inspected account's
// blocks, read-only, followed by the accounts it reported and the reactions
// it left when it has any. Keeps no state: it follows BLOCKED_USERS, the
// profile cache and the inspect data. Main thread only.

#include <string>
#include <vector>

#include "veltra/vdom/element.h"

namespace tavik::settings_block_list {

struct BlockedRow {
  std::string id;
  std::string name;  // "@" + username, or the id itself
  bool bare_id = false;
  bool operator==(const BlockedRow&) const = default;
};

// The rows in ascending byte order of the id. Reads BLOCKED_USERS and the
// profile cache, or the inspect data in Law Enforcement mode.
std::vector<BlockedRow> blocked_rows();

veltra::Element BlockListPage();

}  // namespace tavik::settings_block_list
