/*
 * Builds the "@" and "#" completion lists for the token at the end of the composer text.
 * suggestion_query extracts that token in lower case, or reports that there is none, which ends
 * the work before any group state is read. The two functions that take the whole text then collect
 * candidates from the group, profile and channel caches and hand them to mention_choices or
 * channel_suggestions for filtering and capping. Matching folds ASCII case only and relies on the
 * query being lower-cased already.
 */
#include "src/ui/chat_view/composer/mention_suggestions.h"

#include <set>

#include "src/models/ascii_case.h"
#include "src/models/utf8.h"
#include "src/models/white_space.h"
#include "src/ui/chat_list/chat_list_stores/channel_lookup.h"
#include "src/ui/chat_list/group_channels_cache/group_channels_cache.h"
#include "src/ui/chat_local/dm_chat_ids.h"
#include "src/ui/chat_messages_api/account/profile_cache.h"
#include "src/ui/state/group_members/group_members.h"
#include "src/ui/state/group_members/role_state.h"
#include "src/ui/state/identity/identity.h"
#include "src/ui/state/member_names/display_name_in_chat.h"

namespace tavik::chat_view {

namespace {

// The cached profile's user name, trimmed; empty when none.
std::string cached_user_name(std::string_view account_id) {
  const auto profile = api::cached_profile(account_id);
  if (!profile || !profile->has_username()) return std::string();
  return std::string(models::trim_white_space(profile->username()));
}

// Explicit ranges keep this independent of the locale and valid for any code point, unlike
// std::isalnum.
bool is_ascii_alnum(char32_t c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// The key is lower-cased just for the comparison, so a handle "Casey" matches "cas" but is still
// offered as "Casey".
bool passes(const MentionChoice& choice, std::string_view query) {
  if (query.empty()) return true;
  return models::ascii_lower(choice.label).find(query) != std::string::npos ||
         models::ascii_lower(choice.key).find(query) != std::string::npos;
}

}  // namespace

// Walks backwards one character at a time, so the trigger nearest the end decides. In "hi @Bl" it
// passes l and B, finds "@" after a space and returns "bl"; in "a @b@c" it stops at the second
// "@", which follows b, and returns none without trying the first.
std::optional<std::string> suggestion_query(std::string_view text, char trigger) {
  std::string_view rest = text;
  while (!rest.empty()) {
    const auto last = models::decode_last_char(rest);
    // Undecodable bytes are dropped one at a time as U+FFFD, which is not white space, so the loop
    // always advances and the token may contain them.
    const std::size_t length = last ? last->length : 1;
    const char32_t c = last ? last->code_point : U'\uFFFD';
    if (models::is_white_space(c)) return std::nullopt;
    rest.remove_suffix(length);
    if (c != static_cast<char32_t>(trigger)) continue;
    if (!rest.empty()) {
      const auto before = models::decode_last_char(rest);
      if (!before || !models::is_white_space(before->code_point)) return std::nullopt;
    }
    // rest now holds what precedes the trigger, so its size is the trigger's byte offset: 3 in "hi
    // @Bl", and the token starts at 4. Adding 1 is right only for a one-byte (ASCII) trigger.
    return models::ascii_lower(text.substr(rest.size() + 1));
  }
  return std::nullopt;
}

// One "_" per character, not per byte, and inner runs are kept: "José Díaz" becomes "jos__d_az".
std::string mention_key(std::string_view name) {
  std::string key;
  std::string_view rest = name;
  while (!rest.empty()) {
    const auto c = models::decode_first_char(rest);
    const std::size_t length = c ? c->length : 1;
    if (c && is_ascii_alnum(c->code_point)) {
      key.push_back(static_cast<char>(c->code_point));
    } else {
      key.push_back('_');
    }
    rest.remove_prefix(length);
  }
  key = models::ascii_lower(key);
  const std::size_t first = key.find_first_not_of('_');
  // An empty name, or one without any ASCII letter or digit, has an empty key.
  if (first == std::string::npos) return std::string();
  return key.substr(first, key.find_last_not_of('_') - first + 1);
}

// The order of insertion is the ranking, as the cap cuts from the end: with an empty query,
// everyone plus five roles leaves no room for members. Filtering comes before counting, so a typed
// query can still bring up a late entry.
std::vector<MentionChoice> mention_choices(std::string_view query, const MentionSources& sources) {
  std::vector<MentionChoice> all;
  if (sources.is_group) {
    all.push_back({std::string(kEveryoneInGroupLabel), std::string(kEveryoneKey)});
    for (const std::string& label : sources.role_labels) all.push_back({label, mention_key(label)});
    for (const MentionMember& member : sources.members) {
      // The handle is what gets inserted, so a member without one cannot be offered.
      if (!member.handle.empty()) all.push_back({member.label, member.handle});
    }
  } else {
    all.push_back({sources.peer_name,
                   sources.peer_handle.empty() ? mention_key(sources.peer_name) : sources.peer_handle});
    all.push_back({std::string(kEveryoneLabel), std::string(kEveryoneKey)});
  }
  std::vector<MentionChoice> shown;
  for (MentionChoice& choice : all) {
    if (shown.size() >= kMaxSuggestions) break;
    if (passes(choice, query)) shown.push_back(std::move(choice));
  }
  return shown;
}

std::vector<MentionChoice> mention_choices_for_chat(std::string_view text, std::string_view chat_id,
                                                    bool is_group, std::string_view group_id,
                                                    std::string_view peer_name) {
  if (chat_id == "home" || chat_id == "self") return {};
  const std::optional<std::string> query = suggestion_query(text, '@');
  if (!query) return {};
  MentionSources sources{.is_group = is_group, .peer_name = std::string(peer_name)};
  if (!is_group) {
    // Without a peer id or a cached user name the handle stays empty, and mention_choices falls
    // back to the key of the peer's name.
    if (const auto peer = chat_local::dm_peer_id(chat_id)) sources.peer_handle = cached_user_name(*peer);
  }
  if (is_group) {
    // Keys are later derived from these display names, so renaming a role also changes the key it
    // is mentioned by.
    for (const std::string& role : group_members::group_role_names(group_id))
      sources.role_labels.push_back(group_members::role_display_name(group_id, role));
    const auto& groups = group_members::GROUP_MEMBERS.read();
    if (const auto found = groups.find(group_id); found != groups.end()) {
      // Fresh for each call, so duplicates are dropped within this list only.
      std::set<std::string, std::less<>> used;
      sources.members = group_member_entries(found->second, group_id, identity::signed_in_account_id(), used);
    }
  }
  return mention_choices(*query, sources);
}

// Follows the same token rule as "@": "x#se" offers nothing because the "#" follows a letter. A
// group that is not in the cache gives an empty list.
std::vector<std::string> channel_choices_for_group(std::string_view text, bool is_group,
                                                   std::string_view group_id) {
  if (!is_group) return {};
  const std::optional<std::string> query = suggestion_query(text, '#');
  if (!query) return {};
  const auto& cache = chat_list::GROUP_CHANNELS_CACHE.read().entries();
  const auto found = cache.find(std::string(group_id));
  if (found == cache.end()) return {};
  std::set<std::string, std::less<>> produced;
  return channel_suggestions(found->second.entries(), *query, produced, kMaxSuggestions);
}

std::vector<MentionMember> group_member_entries(const std::vector<group_members::GroupMember>& members,
                                                std::string_view group_id,
                                                const std::optional<std::string>& own_account_id,
                                                std::set<std::string, std::less<>>& used) {
  std::vector<MentionMember> entries;
  for (const group_members::GroupMember& member : members) {
    // The check for an empty id keeps rows without an id from being taken for the user when the
    // signed-in id is empty too.
    if (own_account_id && !member.tavikaccountid.empty() && *own_account_id == member.tavikaccountid)
      continue;
    std::string handle(models::trim_white_space(member.username));
    if (handle.empty()) handle = cached_user_name(member.tavikaccountid);
    std::string label(models::trim_white_space(member.nickname));
    // The nickname wins over the general display name, and the handle is the last resort for a
    // label.
    if (label.empty()) label = member_names::display_name_or(group_id, member.tavikaccountid);
    if (label.empty()) label = handle;
    if (label.empty()) continue;
    // Handles and bare labels share one set: a member with no handle labelled "Nick" takes "nick"
    // and shuts out a later handle "nick". Inserting after the skips above means that a left-out
    // member reserves nothing.
    if (!used.insert(models::ascii_lower(handle.empty() ? label : handle)).second) continue;
    entries.push_back({.label = std::move(label), .handle = std::move(handle)});
  }
  return entries;
}

std::vector<std::string> channel_suggestions(
    const google::protobuf::RepeatedPtrField<wire::ChannelRecord>& channels, std::string_view query,
    std::set<std::string, std::less<>>& produced, std::size_t max) {
  std::vector<std::string> names;
  for (const wire::ChannelRecord& channel : channels) {
    // max limits this call's result, while produced may carry names over from earlier calls.
    if (names.size() >= max) break;
    // The query is matched against the display name, not the stored one: "welcome-" does not find
    // "welcome-lobby", which is shown as "Welcome Lobby".
    std::string name = chat_list::channel_display_name(channel.name());
    if (models::trim_white_space(name).empty()) continue;
    if (!query.empty() && models::ascii_lower(name).find(query) == std::string::npos) continue;
    // Comes after the query test so that a name the query rejects is not marked as given. Unlike
    // the member handles, names are compared with case.
    if (!produced.insert(name).second) continue;
    names.push_back(std::move(name));
  }
  return names;
}

}  // namespace tavik::chat_view
