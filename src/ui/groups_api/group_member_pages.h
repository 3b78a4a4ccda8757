#pragma once
// A group's members, a page of at most 100 at a time (GET
// /v1/groups/{group}/members). The pages land in GROUP_MEMBERS, the count in
// GROUP_MEMBER_COUNTS and the next cursor here. Nothing pages on its own:
// the member list asks for the next page when the user reaches its end.
// Main thread only.

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "src/ui/state/group_members/group_members.h"
#include "veltra/task.h"
#include "veltra/vdom/global_signal.h"
#include "veltra/vdom/global_state.h"

namespace tavik::groups_api {

namespace detail {
inline std::map<std::string, std::string, std::less<>> no_member_cursors() { return {}; }
}  // namespace detail

// Group id -> the next_cursor of the group's last page; none once the last
// page came.
inline veltra::GlobalSignal<std::map<std::string, std::string, std::less<>>> GROUP_MEMBER_CURSORS{
    detail::no_member_cursors};
// Groups whose next page is being fetched: one load-more per group at a time.
inline veltra::GlobalState<std::set<std::string, std::less<>>> MEMBER_PAGES_IN_FLIGHT;

struct MembersPage {
  std::vector<group_members::GroupMember> members;
  std::optional<std::string> next_cursor;
  std::optional<std::uint64_t> member_count;
  bool operator==(const MembersPage&) const = default;
};

// A ListMembersResp: "members" (required), "next_cursor" and "member_count"
// (optional). None for a key of the wrong type, a key named twice or
// trailing text.
std::optional<MembersPage> parse_members_page(std::string_view text);

// Lands a page fetched with `cursor` (none: the first page). A page fetched
// with a cursor the group no longer holds is dropped (false); a first page
// empties the group's list first. Members already listed are skipped.
bool apply_members_page(const std::string& group_id, const std::optional<std::string>& cursor,
                        MembersPage page);

// The first page; true when it was read.
veltra::Task<bool> list_group_members(std::string group_id);

// The page after the stored cursor; sends nothing without a cursor or while
// the group's previous load-more is still out. True when a page landed.
veltra::Task<bool> load_more_group_members(std::string group_id);

}  // namespace tavik::groups_api
