/*
 * Builds the contact card's state at mount and derives from it, for one render, what the card
 * knows of its account. The hook creates the signals and four lookups; the profile lookup can fill
 * resolved_id for a card opened by handle, and the other three read that id. The render-side
 * reader then merges this state with the friend sets, the profile cache, the genesis record and
 * the group's nicknames. A lookup without an id, or one that fails, ends in an empty result, so
 * callers see no errors.
 */
#include "src/ui/contact_card/card/contact_card_state.h"

#include <algorithm>
#include <utility>

#include "src/models/white_space.h"
#include "src/ui/chat_local/dm_chat_ids.h"
#include "src/ui/chat_messages_api/account/profile_cache.h"
#include "src/ui/chat_messages_api/generic_requests.h"
#include "src/ui/chat_messages_api/uri_encoding.h"
#include "src/ui/contact_card/card/contact_notes.h"
#include "src/ui/contact_card/friend_state/blocked_users.h"
#include "src/ui/contact_card/friend_state/card_lookups.h"
#include "src/ui/contact_card/friend_state/friend_sets.h"
#include "src/ui/local_store/me_cache.h"
#include "src/ui/state/economy/card_holdings.h"
#include "src/ui/state/identity/identity.h"
#include "src/ui/state/member_names/display_name_in_chat.h"
#include "veltra/task.h"

namespace tavik::contact_card {

namespace {

// The result follows the catalogue's order, and an inventory id that the catalogue lacks is
// dropped. An empty id, a path that can't be formatted and a failed request all give the same
// empty list.
veltra::Task<std::vector<CollectionCard>> fetch_collection(std::string account_id) {
  std::vector<CollectionCard> cards;
  if (account_id.empty()) co_return cards;
  auto path = api::format_path("/v1/users/{}/brainrots", {account_id});
  if (!path) co_return cards;
  auto inventory = co_await api::get_brainrot_inventory(*path);
  if (!inventory) co_return cards;
  for (const auto& entry : economy::brainrot_cards_with_ownership()) {
    const auto key = static_cast<std::int32_t>(entry.id);
    std::uint64_t quantity = 0;
    // Plain and golden copies of a card add up. A negative count is cut to 0 before the cast,
    // since -1 as an unsigned 64-bit number would be huge: 2 plain and -1 golden make 2.
    if (auto it = inventory->counts().find(key); it != inventory->counts().end())
      quantity += static_cast<std::uint64_t>(std::max(it->second, 0));
    if (auto it = inventory->golden_counts().find(key); it != inventory->golden_counts().end())
      quantity += static_cast<std::uint64_t>(std::max(it->second, 0));
    if (quantity == 0) continue;
    cards.push_back(
        {entry.id, std::string(entry.name), std::string(entry.sprite_url), entry.gold_per_hour, quantity});
  }
  co_return cards;
}

veltra::Task<std::optional<presence::Presence>> fetch_presence_of(std::string account_id) {
  if (account_id.empty()) co_return std::nullopt;
  auto answer = co_await presence::fetch_presence_task(std::move(account_id));
  if (!answer) co_return std::nullopt;
  co_return *answer;
}

// The count has its own signal, so it can show before the groups arrive. Without an id it is set
// to 0 here, because an unset count reads as "not known yet" and the card would show no text for
// it.
veltra::Task<std::vector<MutualGroupRow>> fetch_mutuals_of(
    std::string account_id, veltra::Signal<std::optional<std::uint32_t>> count) {
  if (account_id.empty()) {
    count.set(0u);
    co_return std::vector<MutualGroupRow>{};
  }
  co_return co_await fetch_mutual_friends(std::move(account_id), count);
}

// The card's name: the looked-up profile, the cached lookup, the direct
// chat's genesis record, the own account record (self only), the id or
// handle.
std::string contact_name(const ContactCardProps& p, const std::optional<store::CachedContact>& looked_up,
                         const std::optional<api::DmGenesisRecord>& genesis, bool self) {
  // A name of only white space counts as missing, here and at each later source, so the search
  // goes on instead of showing a blank name.
  if (looked_up && !models::trimmed(looked_up->display_name()).empty())
    return models::trimmed(looked_up->display_name());
  for (const std::string& key : {p.account_id, p.handle}) {
    if (models::trimmed(key).empty()) continue;
    if (auto cached = api::cached_profile_lookup(models::trimmed(key));
        cached && !models::trimmed(cached->display_name()).empty())
      return models::trimmed(cached->display_name());
  }
  if (genesis && !models::trimmed(genesis->peer_display()).empty())
    return models::trimmed(genesis->peer_display());
  if (self) {
    if (auto me = local_store::load_cached_me(); me && !models::trimmed(me->display_name()).empty())
      return models::trimmed(me->display_name());
  }
  return models::trimmed(p.account_id).empty() ? models::trimmed(p.handle) : models::trimmed(p.account_id);
}

}  // namespace

CardSubject read_card_subject(const ContactCardProps& p, const ContactCardState& s) {
  CardSubject who;
  who.aid = s.resolved_id.read();
  who.handle = models::trimmed(p.handle);
  who.group_id = models::trimmed(p.group_id);
  const std::string& aid = who.aid;
  // The outer optional is empty until the lookup has finished, the inner one when it found nobody.
  // Both become an empty looked_up.
  const std::optional<store::CachedContact> looked_up =
      s.profile.read() ? *s.profile.read() : std::optional<store::CachedContact>();
  // The last test needs a non-empty id: with nobody signed in and only a handle known, two empty
  // ids would match and make a stranger's card the own one.
  who.self = identity::refers_to_self(aid) || identity::refers_to_self(who.handle) ||
             who.handle == "Self (Only You)" || aid == "Self (Only You)" ||
             (!aid.empty() && identity::signed_in_account_id() == aid);
  // These reads tie the render to the four sets, so the card follows any change in them; the lines
  // below can then peek.
  friend_state::ACCEPTED_FRIENDS.read();
  friend_state::PENDING_FRIEND_REQUESTS.read();
  friend_state::INCOMING_FRIEND_REQUESTS.read();
  friend_state::DELETED_FRIENDS.read();
  who.blocked = friend_state::is_blocked_user(aid);
  // An id can be in the accepted and the deleted set at once, and deletion wins. It masks only the
  // friend flag, not an incoming or pending request.
  who.rel.friend_ = !aid.empty() && !friend_state::is_deleted_friend(aid) &&
                    friend_state::ACCEPTED_FRIENDS.peek().contains(aid);
  who.rel.incoming = !aid.empty() && friend_state::INCOMING_FRIEND_REQUESTS.peek().contains(aid);
  who.rel.pending = !aid.empty() && friend_state::PENDING_FRIEND_REQUESTS.peek().contains(aid);

  who.found = looked_up;
  if (!who.found && !aid.empty()) who.found = api::cached_profile(aid);
  if (!who.found && !who.handle.empty()) who.found = api::cached_profile_lookup(who.handle);

  who.dm_chat = aid.empty() ? std::nullopt : chat_local::dm_chat_id_for_peer(aid);
  who.genesis = who.dm_chat ? api::dm_genesis_for(*who.dm_chat) : std::nullopt;
  // Takes looked_up and not who.found: contact_name searches the cache itself, so a cached profile
  // with a blank name under the id still leaves the handle to try.
  who.name = contact_name(p, looked_up, who.genesis, who.self);
  if (!who.group_id.empty()) {
    if (auto nickname = member_names::member_nickname_in_group(who.group_id, aid))
      who.name = std::move(*nickname);
  }
  return who;
}

ContactCardState use_contact_card_state(const ContactCardProps& props) {
  using veltra::use_resource;
  using veltra::use_signal;
  const std::string given = models::trimmed(props.account_id);
  auto resolved_id = use_signal([&given] { return given; });
  auto menu_open = use_signal(false);
  auto note_shown = use_signal([&given] { return stored_contact_note(given); });
  auto note_editing = use_signal(false);
  auto note_edit = use_signal(std::string());
  auto confirm_kind = use_signal(std::string());
  auto confirm_typed = use_signal(std::string());
  auto tag_open = use_signal(false);
  auto tag_accept = use_signal(false);
  auto tags = use_signal(std::vector<std::string>());
  auto page = use_signal(std::size_t{0});
  auto mutual_count = use_signal(std::optional<std::uint32_t>());
  auto roles_open = use_signal(false);
  // Captures the given id and not the resolved_id signal, which this lookup's own result fills.
  // The handle is copied because the closure outlives the props reference.
  auto profile = use_resource([given, handle = props.handle] {
    return friend_state::card_profile_lookup_task(given, models::trimmed(handle));
  });
  // The lookup found the account behind a handle: the id, and its note
  // unless one shows or is being written.
  veltra::use_effect([profile, resolved_id, note_shown, note_editing] {
    // Only the lookup is read; the signals are peeked, so writing them below doesn't run the
    // effect again. An id that is already there is kept.
    const auto& found = profile.read();
    if (!found || !*found || !resolved_id.peek().empty()) return;
    const std::string id = models::trimmed((*found)->tavikaccountid());
    if (id.empty()) return;
    resolved_id.set(id);
    if (!note_editing.peek() && note_shown.peek().empty()) note_shown.set(stored_contact_note(id));
  });
  // Reading the signal inside the closure is what restarts the lookup. Opened by handle, it first
  // runs with "" and returns at once, then again with the found id.
  auto presence = use_resource([resolved_id] { return fetch_presence_of(resolved_id.read()); });
  auto mutual_groups = use_resource(
      [resolved_id, mutual_count] { return fetch_mutuals_of(resolved_id.read(), mutual_count); });
  auto collection = use_resource([resolved_id] { return fetch_collection(resolved_id.read()); });
  return ContactCardState{
      .resolved_id = resolved_id,
      .menu_open = menu_open,
      .note_shown = note_shown,
      .note_editing = note_editing,
      .note_edit = note_edit,
      .confirm_kind = confirm_kind,
      .confirm_typed = confirm_typed,
      .tag_open = tag_open,
      .tag_accept = tag_accept,
      .tags = tags,
      .page = page,
      .mutual_count = mutual_count,
      .roles_open = roles_open,
      .profile = profile,
      .presence = presence,
      .mutual_groups = mutual_groups,
      .collection = collection,
  };
}

}  // namespace tavik::contact_card
