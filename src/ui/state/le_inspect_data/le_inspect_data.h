#pragma once
// The inspect data store: what the ordinary screens show in place of the
// user's own data while Law Enforcement mode inspects an account. One global
// signal per kind of data, each holding the records as decoded, plus the
// generation that keeps answers meant for an earlier inspection out:
//
//   - a fetch captures le_inspect_generation() when it starts and writes
//     through write_le_inspect(generation, ...), which drops the value once
//     the generation has moved on;
//   - clear_le_inspect_data() starts a new generation, then empties every
//     signal, re-rendering each signal's readers.
//
// Nothing here is kept in the client store: the store starts empty in every
// process. Signals are main thread only; the generation is safe anywhere.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "src/models/chat_view_state.h"
#include "src/models/device_row.h"
#include "src/models/dm_channel_summary.h"
#include "src/models/friend_graph_record.h"
#include "src/ui/archives/archive_records.h"
#include "src/ui/chat_messages_api/proto/me_records.pb.h"
#include "veltra/vdom/global_signal.h"
#include "wire/proto/brainrot_records.pb.h"
#include "wire/proto/chat_messages.pb.h"
#include "wire/proto/saved_messages.pb.h"
#include "wire/proto/user_state.pb.h"

namespace tavik::le_inspect_data {

// One member of an inspected group conversation.
struct LeGroupMemberRecord {
  std::string tavikaccountid;
  std::string display_name;
  std::string username;
  bool operator==(const LeGroupMemberRecord&) const = default;
};

// A list or map of protobuf records, which have no ==: every write of such a
// signal re-renders its readers.
template <typename Base>
struct Uncompared : Base {
  using Base::Base;
  Uncompared() = default;
  Uncompared(Base base) : Base(std::move(base)) {}  // NOLINT: converting on purpose
  bool operator==(const Uncompared&) const = delete;
};

using InspectedGroups = Uncompared<std::vector<wire::UserGroupRecord>>;
using InspectedSaved = Uncompared<std::vector<wire::SavedMessage>>;
using InspectedHomeEvents = Uncompared<std::vector<wire::HomeEventRecord>>;
// Channel id -> the rows last fetched for it.
using InspectedMessages = Uncompared<std::map<std::string, std::vector<wire::MessageRow>, std::less<>>>;
using InspectedArchiveContent = std::map<std::string, archives::ArchiveChat, std::less<>>;

namespace detail {
template <typename T>
T empty() {
  return T{};
}
}  // namespace detail

// The inspected account's synced user state.
inline veltra::GlobalSignal<std::optional<wire::UserStateSnapshot>> LE_INSPECT_STATE{
    detail::empty<std::optional<wire::UserStateSnapshot>>};
inline veltra::GlobalSignal<InspectedGroups> LE_INSPECT_GROUPS{detail::empty<InspectedGroups>};
inline veltra::GlobalSignal<std::vector<models::DmChannelSummary>> LE_INSPECT_DM_CHANNELS{
    detail::empty<std::vector<models::DmChannelSummary>>};
inline veltra::GlobalSignal<std::vector<models::DeviceRow>> LE_INSPECT_DEVICES{
    detail::empty<std::vector<models::DeviceRow>>};
// Chat id -> its pinned and archived flags.
inline veltra::GlobalSignal<models::ChatViewStates> LE_INSPECT_CHAT_VIEW{
    detail::empty<models::ChatViewStates>};
inline veltra::GlobalSignal<InspectedSaved> LE_INSPECT_SAVED{detail::empty<InspectedSaved>};
inline veltra::GlobalSignal<InspectedHomeEvents> LE_INSPECT_HOME_EVENTS{detail::empty<InspectedHomeEvents>};
inline veltra::GlobalSignal<wire::BrainrotInventoryResponse> LE_INSPECT_BRAINROT{
    detail::empty<wire::BrainrotInventoryResponse>};
inline veltra::GlobalSignal<std::optional<models::FriendGraph>> LE_INSPECT_FRIENDS{
    detail::empty<std::optional<models::FriendGraph>>};
inline veltra::GlobalSignal<std::optional<api::MeResp>> LE_INSPECT_ACCOUNT{
    detail::empty<std::optional<api::MeResp>>};
inline veltra::GlobalSignal<std::vector<archives::CloudArchiveMeta>> LE_INSPECT_ARCHIVES{
    detail::empty<std::vector<archives::CloudArchiveMeta>>};
// Archive id -> its content, added as the inspector opens archives.
inline veltra::GlobalSignal<InspectedArchiveContent> LE_INSPECT_ARCHIVE_CONTENT{
    detail::empty<InspectedArchiveContent>};
// Kept for the whole inspection.
inline veltra::GlobalSignal<InspectedMessages> LE_INSPECT_MESSAGES{detail::empty<InspectedMessages>};
inline veltra::GlobalSignal<std::vector<LeGroupMemberRecord>> LE_INSPECT_GROUP_ROSTER{
    detail::empty<std::vector<LeGroupMemberRecord>>};

// How the inspection knows another account: a member of the inspected group's
// roster, else the peer of one of the inspected direct chats. `name` is the
// display name, or the user name when that is blank; `username` may be empty.
struct InspectedAccountName {
  std::string name;
  std::string username;
  bool operator==(const InspectedAccountName&) const = default;
};

// The name of `account_id` from the roster and the direct chats, read so that
// a render follows them; none when neither names it (or the id is blank).
std::optional<InspectedAccountName> inspected_account_name(std::string_view account_id);

// The present generation, 0 at process start (acquire load).
std::uint64_t le_inspect_generation();

// Starts a new generation, so every fetch still running is stale, then
// empties the fourteen signals. Touches neither the mode flags nor the
// client store.
void clear_le_inspect_data();

// Writes `value` into `signal` when `generation` is still current; false
// (and nothing written) when another inspection began since.
template <typename T>
bool write_le_inspect(std::uint64_t generation, const veltra::GlobalSignal<T>& signal,
                      std::type_identity_t<T> value) {
  if (generation != le_inspect_generation()) return false;
  signal.set(std::move(value));
  return true;
}

// Inserts or replaces one key of a map signal under the same rule.
template <typename Map>
bool write_le_inspect_key(std::uint64_t generation, const veltra::GlobalSignal<Map>& signal,
                          const std::string& key, typename Map::mapped_type value) {
  if (generation != le_inspect_generation()) return false;
  signal.update([&](const Map& current) {
    Map next = current;
    next.insert_or_assign(key, std::move(value));
    return next;
  });
  return true;
}

}  // namespace tavik::le_inspect_data
