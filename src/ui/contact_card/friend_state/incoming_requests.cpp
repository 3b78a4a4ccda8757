/*
 * Keeps the open requests in a signal and mirrors them to the store. Append and remove first check
 * the list with peek, then change it through with_mut, and last save what the signal now holds, so
 * a refused call neither changes nor writes anything. The handled names are a separate set, and of
 * the functions here only marking a name handled schedules the user-state push.
 */
#include "src/ui/contact_card/friend_state/incoming_requests.h"

#include <google/protobuf/util/message_differencer.h>

#include <algorithm>
#include <string>
#include <utility>

#include "client_store/typed_access.h"

namespace tavik::friend_state {

// Generated protobuf messages bring no operator== of their own; with this one, whole vectors of
// entries can be compared too.
bool operator==(const PendingFriendRequest& a, const PendingFriendRequest& b) {
  return google::protobuf::util::MessageDifferencer::Equals(a, b);
}

std::vector<PendingFriendRequest> load_pending_friend_requests() {
  auto stored = app_client_store::get_value<PendingFriendRequestsList>(kIncomingRequestListKey);
  if (!stored) return {};
  return {stored->entries().begin(), stored->entries().end()};
}

void save_incoming_request_list(const std::vector<PendingFriendRequest>& entries) {
  PendingFriendRequestsList list;
  list.mutable_entries()->Reserve(static_cast<int>(entries.size()));
  for (const PendingFriendRequest& entry : entries) *list.add_entries() = entry;
  app_client_store::set_value(kIncomingRequestListKey, list);
}

std::string_view friend_request_source_label(std::string_view discovery_source) {
  if (discovery_source == "username") return "username";
  if (discovery_source == "phone") return "phone number";
  if (discovery_source == "nearby") return "Nearby";
  if (discovery_source == "profile_link") return "profile link";
  if (discovery_source.starts_with("group:")) return "group";
  return "your profile";
}

bool append_incoming_friend_request(std::string_view name, std::string_view discovery_source) {
  if (name.empty()) return false;
  const auto& list = INCOMING_REQUEST_LIST.peek();
  if (std::ranges::any_of(list, [&](const PendingFriendRequest& r) { return r.name() == name; }))
    return false;
  PendingFriendRequest entry;
  entry.set_name(std::string(name));
  // The label is stored, not the raw source: "group:42" is kept as "group", so the part after the
  // colon is not in the entry.
  entry.set_source(std::string(friend_request_source_label(discovery_source)));
  // Both times are fixed display texts, not clock values, and nothing here counts them down.
  entry.set_sent_ago("now");
  entry.set_expires_in("24 hr");
  INCOMING_REQUEST_LIST.with_mut(
      [&](std::vector<PendingFriendRequest>& all) { all.push_back(std::move(entry)); });
  save_incoming_request_list(INCOMING_REQUEST_LIST.peek());
  return true;
}

bool remove_incoming_friend_requests(std::string_view name) {
  const auto& list = INCOMING_REQUEST_LIST.peek();
  // Checked before with_mut so that an unknown name leaves the signal untouched.
  if (std::ranges::none_of(list, [&](const PendingFriendRequest& r) { return r.name() == name; }))
    return false;
  INCOMING_REQUEST_LIST.with_mut([&](std::vector<PendingFriendRequest>& all) {
    std::erase_if(all, [&](const PendingFriendRequest& r) { return r.name() == name; });
  });
  save_incoming_request_list(INCOMING_REQUEST_LIST.peek());
  return true;
}

bool is_handled_friend_request(std::string_view name) {
  const auto& handled = HANDLED_FRIEND_REQUESTS.read();
  // The set orders plain std::string keys, so the view has to be copied into a string for the
  // lookup.
  return handled.find(std::string(name)) != handled.end();
}

void mark_friend_request_handled(std::string_view name) {
  // The signal's own store function does the saving. A name already present leaves the set as it
  // was, yet the push is still scheduled.
  HANDLED_FRIEND_REQUESTS.with_mut([&](std::set<std::string>& names) { names.emplace(name); });
  schedule_friend_state_push();
}

void save_handled_friend_requests() {
  store_id_set(kHandledFriendRequestsKey, HANDLED_FRIEND_REQUESTS.peek());
}

}  // namespace tavik::friend_state
