/*
 * Decides whether an incoming call offer may ring, by checking its sender against the chat it
 * names. may_ring first refuses a sender that has no account number or is signed in here, then
 * tries the chat as a direct chat, and only after that as a group. A direct chat is settled from
 * local records, while a group may make known_member wait for the service. Each refusal logs a
 * warning and returns false.
 */
#include "src/ui/call_runtime/engine/call_offer_sender.h"

#include <algorithm>
#include <optional>

#include "src/models/account_number.h"
#include "src/ui/chat_list/postability/postability.h"
#include "src/ui/groups_api/group_lists.h"
#include "src/ui/groups_api/group_member_pages.h"
#include "src/ui/groups_api/server_group_ids.h"
#include "src/ui/state/group_members/group_members.h"
#include "src/ui/state/identity/identity.h"
#include "src/ui/state/inbound_dm_records/dm_peer_account.h"
#include "veltra/logging.h"

namespace tavik::call_engine {

namespace {

auto log() { return veltra::log::logger("calls"); }

// The group's kind settles the answer when it is known; for Unknown, a row with this id in the
// stored USER_GROUPS is enough.
bool user_in_group(const std::string& group) {
  switch (groups_api::group_kind_of(group)) {
    case groups_api::GroupKind::Member:
      return true;
    case groups_api::GroupKind::NotMember:
      return false;
    case groups_api::GroupKind::Unknown:
      break;
  }
  const auto& stored = groups_api::USER_GROUPS.peek();
  return std::ranges::any_of(stored, [&](const auto& row) { return row.id() == group; });
}

// Pages the group's members from the service until the account shows up or
// the list ends.
veltra::Task<bool> known_member(std::string group, std::string account) {
  if (group_members::is_group_member_cached(group, account)) co_return true;
  // The first fetch opens the list or continues one already begun, and counts as page one; the
  // loop from 1 to 9 then adds up to nine more, ten in all.
  if (!group_members::GROUP_MEMBERS.peek().contains(group)) {
    if (!co_await groups_api::list_group_members(group)) co_return false;
  } else if (!co_await groups_api::load_more_group_members(group)) {
    co_return false;
  }
  for (int page = 1; page < kOfferMemberPages; ++page) {
    if (group_members::is_group_member_cached(group, account)) co_return true;
    if (!co_await groups_api::load_more_group_members(group)) co_return false;
  }
  // The loop can end right after loading a page, so that last page still has to be looked at.
  co_return group_members::is_group_member_cached(group, account);
}

}  // namespace

veltra::Task<bool> may_ring(std::string channel_id, std::string from) {
  const auto sender =
      models::is_canonical_account_id(from) ? models::account_number_from_key(from) : std::nullopt;
  if (!sender || identity::is_signed_in_account(from)) {
    log()->warn("call offer dropped: it names no other sender");
    co_return false;
  }
  // The other member of the user's direct chat, as its records name it.
  if (const auto peer = inbound_dm_records::dm_peer_account_id(channel_id)) {
    // Numbers are compared, not texts. A peer id that gives no number is an empty optional, which
    // cannot equal the sender checked above.
    if (models::account_number_from_key(*peer) == sender) co_return true;
    log()->warn("call offer dropped: {} is not the other member of this direct chat", from);
    co_return false;
  }
  const auto group = postability::group_of_channel(channel_id);
  if (!group || !user_in_group(*group)) {
    log()->warn("call offer dropped: it names no chat of this user");
    co_return false;
  }
  if (co_await known_member(*group, from)) co_return true;
  log()->warn("call offer dropped: {} is not a member of group {}", from, *group);
  co_return false;
}

}  // namespace tavik::call_engine
