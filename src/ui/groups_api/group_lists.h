#pragma once
// The user's stored groups and the stored per-group maps that the lock
// notices, the group card and the photo upload read: each initialiser reads
// its key (absent or undecodable: empty), each saver writes the whole value.
// The group requests write only these keys and the response gate's notice
// state. Main thread only.

#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "src/ui/groups_api/group_update.h"
#include "veltra/vdom/global_signal.h"
#include "wire/proto/user_state.pb.h"

namespace tavik::wire {
// Field by field, so a write of the same rows tells nobody.
bool operator==(const UserGroupRecord& a, const UserGroupRecord& b);
}  // namespace tavik::wire

namespace tavik::groups_api {

inline constexpr std::string_view kUserGroupsKey = "app.chat.user_groups";
inline constexpr std::string_view kServerGroupUrlSlugsKey = "app.chat.server_group_url_slugs";
inline constexpr std::string_view kGroupPhotosKey = "app.chat.group_photos";
inline constexpr std::string_view kGroupLandingsKey = "app.chat.group_landings";
inline constexpr std::string_view kGroupTermsKey = "app.chat.group_terms";

using GroupTextMap = std::map<std::string, std::string, std::less<>>;

std::vector<wire::UserGroupRecord> load_user_groups();
GroupTextMap load_server_group_url_slugs();
GroupTextMap load_group_photos();
GroupTextMap load_group_landings();
GroupTextMap load_group_terms();

// The user's group rows in insertion order.
inline veltra::GlobalSignal<std::vector<wire::UserGroupRecord>> USER_GROUPS{load_user_groups};
// Group id -> the group's link slug, as the server last said.
inline veltra::GlobalSignal<GroupTextMap> SERVER_GROUP_URL_SLUGS{load_server_group_url_slugs};
// Group id -> photo address; preferred over a photo carried elsewhere.
inline veltra::GlobalSignal<GroupTextMap> GROUP_PHOTOS{load_group_photos};
// Group id -> the group's landing, as its configuration last said.
inline veltra::GlobalSignal<GroupTextMap> GROUP_LANDINGS{load_group_landings};
// Group id -> the Welcome Lobby agreement text, as its configuration last said.
inline veltra::GlobalSignal<GroupTextMap> GROUP_TERMS{load_group_terms};

namespace detail {
inline std::map<std::string, GroupRecord, std::less<>> no_group_records() { return {}; }
}  // namespace detail
// Group id -> the server's record of the group, as last fetched; in memory.
inline veltra::GlobalSignal<std::map<std::string, GroupRecord, std::less<>>> GROUP_RECORD_CACHE{
    detail::no_group_records};

void save_user_groups(const std::vector<wire::UserGroupRecord>& rows);
// Sets the searchable flag of the group's row in USER_GROUPS and saves the
// rows; nothing when no row has that id.
void set_group_record_searchable(std::string_view group_id, bool searchable);
void save_group_photos();
void save_server_group_url_slugs();
void save_group_landings();
void save_group_terms();

// The group's landing; empty when none is known.
std::string group_landing_of(std::string_view group_id);

// The group's name (from its row) and link slug (from the server's map);
// either missing or empty comes from the group's cached server record; each
// empty when unknown.
std::pair<std::string, std::string> group_url_slug_of(std::string_view group_id);

}  // namespace tavik::groups_api
