/*
 * Moves a group's configuration between wire snapshots and the signals that hold it locally.
 * Applying writes the parts of a snapshot into those signals and ends with the group's row;
 * building reads the same signals back with peek() and changes none of them. Both directions cut a
 * shared container down to one group by the key prefix, through the replace_scoped and copy_scoped
 * helpers. Merging local edits works on messages alone: it takes a read snapshot, a local one and
 * the ConfigEdits gathered by merge(), and touches no signal.
 */
#include "src/ui/state/group_config_sync/group_config_snapshot.h"

#include <algorithm>
#include <string>
#include <vector>

#include "src/models/white_space.h"
#include "src/ui/chat_list/chat_list_stores/channel_stores.h"
#include "src/ui/groups_api/group_config_sets.h"
#include "src/ui/groups_api/group_lists.h"
#include "src/ui/state/group_members/role_state.h"

namespace tavik::group_config_sync {

namespace {

using google::protobuf::Map;
using google::protobuf::RepeatedPtrField;

// An empty value returns before the map is touched, so a snapshot that lacks a landing keeps the
// stored one; it also means that no snapshot can clear such a text.
void set_if_not_empty(const veltra::GlobalSignal<groups_api::GroupTextMap>& map, void (*save)(),
                      std::string_view group_id, const std::string& value) {
  if (value.empty()) return;
  map.with_mut([&](groups_api::GroupTextMap& all) { all.insert_or_assign(std::string(group_id), value); });
  // The save function is handed no map, so it has to run after the change; called earlier it would
  // miss the new value.
  save();
}

// Swaps one group's entries and leaves the others. With prefix "g::", a set {"g::old", "h::x"} and
// entries {"g::frozen", "h::frozen"} end as {"g::frozen", "h::x"}: the prefix is checked on the
// old entries and on the incoming ones. An empty list just drops the group's entries.
void replace_scoped(const veltra::GlobalSignal<groups_api::GroupScopedSet>& set, const std::string& prefix,
                    const RepeatedPtrField<std::string>& entries) {
  set.with_mut([&](groups_api::GroupScopedSet& all) {
    // Erasing comes first; after the inserts it would take the new entries away as well.
    std::erase_if(all, [&](const std::string& entry) { return entry.starts_with(prefix); });
    for (const std::string& entry : entries) {
      if (entry.starts_with(prefix)) all.insert(entry);
    }
  });
}

// The same replacement for key-value pairs, with the prefix tested on the key. The signal type
// differs too: a StoredSignal gets no separate save call here.
void replace_scoped(const app_client_store::StoredSignal<local_store::TextMap>& map,
                    const std::string& prefix, const Map<std::string, std::string>& pairs) {
  map.with_mut([&](local_store::TextMap& all) {
    std::erase_if(all, [&](const auto& entry) { return entry.first.starts_with(prefix); });
    for (const auto& [key, value] : pairs) {
      if (key.starts_with(prefix)) all.insert_or_assign(key, value);
    }
  });
}

// Relies on the container being sorted: entries that share a prefix lie next to each other, and
// lower_bound finds the first of them. In {"f::a", "g::a", "g::b", "h::a"} the prefix "g::" starts
// at "g::a" and stops at "h::a".
void copy_scoped(const groups_api::GroupScopedSet& all, const std::string& prefix,
                 RepeatedPtrField<std::string>& out) {
  for (auto it = all.lower_bound(prefix); it != all.end() && it->starts_with(prefix); ++it)
    out.Add()->assign(*it);
}

void copy_scoped(const local_store::TextMap& all, const std::string& prefix,
                 Map<std::string, std::string>& out, bool strip_prefix) {
  for (auto it = all.lower_bound(prefix); it != all.end() && it->first.starts_with(prefix); ++it) {
    // Stripping cuts the same prefix off each key, so two entries can't collide: "g::r-a" becomes
    // "r-a" and "g::r-b" becomes "r-b".
    out[strip_prefix ? it->first.substr(prefix.size()) : it->first] = it->second;
  }
}

// Appends in the order of `from` and keeps what `to` already has. As `to` is searched again for
// each entry, a duplicate inside `from` is added once.
void add_missing(RepeatedPtrField<std::string>& to, const RepeatedPtrField<std::string>& from) {
  for (const std::string& entry : from) {
    if (std::ranges::find(to, entry) == to.end()) to.Add()->assign(entry);
  }
}

void apply_profile(std::string_view group_id, const wire::GroupConfigSnapshot& s) {
  if (!s.has_name() && !s.has_bio()) return;
  // Works on a copy of the rows, so the signal sees nothing until a real change is known.
  std::vector<wire::UserGroupRecord> rows = groups_api::USER_GROUPS.peek();
  auto row = std::ranges::find(rows, group_id, &wire::UserGroupRecord::id);
  if (row == rows.end()) return;
  bool changed = false;
  if (s.has_name()) {
    const std::string_view name = models::trim_white_space(s.name());
    if (!name.empty() && name != row->name()) {
      row->set_name(std::string(name));
      changed = true;
    }
  }
  // Unlike the name, the bio is taken untrimmed, and a present but empty one clears the stored
  // bio.
  if (s.has_bio() && s.bio() != row->bio()) {
    row->set_bio(s.bio());
    changed = true;
  }
  if (!changed) return;
  // Saving goes first because the next line moves the rows away.
  groups_api::save_user_groups(rows);
  groups_api::USER_GROUPS.set(std::move(rows));
}

}  // namespace

void apply_group_config_snapshot(std::string_view group_id, const wire::GroupConfigSnapshot& s) {
  // The separator is part of the prefix, which keeps group "g" from matching the keys of a group
  // "g2".
  const std::string prefix = group_members::group_scoped_key(group_id, "");
  const std::string group(group_id);

  if (!s.roles().empty()) {
    std::vector<group_members::RoleMeta> roles;
    // The braces fill RoleMeta by position: name, hoist, position.
    for (const wire::RoleMeta& r : s.roles()) roles.push_back({r.name(), r.hoist(), r.position()});
    group_members::GROUP_ROLES.with_mut(
        [&](group_members::GroupRoleLists& all) { all.insert_or_assign(group, std::move(roles)); });
  }
  set_if_not_empty(groups_api::GROUP_LANDINGS, groups_api::save_group_landings, group_id, s.landing());
  set_if_not_empty(groups_api::GROUP_PHOTOS, groups_api::save_group_photos, group_id, s.photo_url());
  // An absent list arrives as an empty one, so here it removes the group's entries, while empty
  // roles above leave the local ones.
  replace_scoped(groups_api::LOCKED_CHANNELS, prefix, s.locked_channels());
  replace_scoped(groups_api::READ_CHANNELS, prefix, s.read_channels());
  replace_scoped(groups_api::LOCKED_CATEGORIES, prefix, s.locked_categories());
  replace_scoped(chat_list::CHANNEL_RENAMES, prefix, s.channel_renames());
  // Another group's category names never reach this group's map.
  chat_list::CATEGORY_RENAMES.with_mut([&](local_store::TextMap& all) {
    // There is no erase step: a local category rename that the snapshot lacks stays, and on the
    // same key the snapshot's name wins.
    for (const auto& [key, value] : s.category_renames()) {
      if (key.starts_with(prefix)) all.insert_or_assign(key, value);
    }
  });
  group_members::ROLE_RENAMES.with_mut([&](local_store::TextMap& all) {
    std::erase_if(all, [&](const auto& entry) { return entry.first.starts_with(prefix); });
    for (const auto& [role, name] : s.role_renames()) {
      // Wire keys are bare role ids, so "r-a" is stored as "g::r-a". The group's old renames are
      // already erased, so skipping an empty name is what removes it.
      if (!name.empty()) all.insert_or_assign(prefix + role, name);
    }
  });
  group_members::GROUP_OWNERS.with_mut([&](local_store::TextListMap& all) {
    std::vector<std::string> owners;
    for (const std::string& owner : s.group_owners()) {
      // Filtering before the empty check matters: a list of nothing but malformed owners counts as
      // no owners and erases the entry.
      if (group_members::is_account_key(owner)) owners.push_back(owner);
    }
    if (owners.empty()) {
      all.erase(group);
    } else {
      all.insert_or_assign(group, std::move(owners));
    }
  });
  set_if_not_empty(groups_api::GROUP_TERMS, groups_api::save_group_terms, group_id, s.group_terms());
  apply_profile(group_id, s);
}

wire::GroupConfigSnapshot build_group_config_snapshot(std::string_view group_id) {
  const std::string prefix = group_members::group_scoped_key(group_id, "");
  wire::GroupConfigSnapshot s;
  if (auto roles = group_members::GROUP_ROLES.peek().find(group_id);
      roles != group_members::GROUP_ROLES.peek().end()) {
    for (const group_members::RoleMeta& r : roles->second) {
      // Names go out trimmed and blank ones are dropped, so a role held as " r-a " is sent as
      // "r-a".
      const std::string_view name = models::trim_white_space(r.name);
      if (name.empty()) continue;
      wire::RoleMeta* meta = s.add_roles();
      meta->set_name(std::string(name));
      meta->set_position(r.position);
      meta->set_hoist(r.hoist);
    }
  }
  s.set_url_slug("");
  // A group without an entry yields an empty text, which set_if_not_empty skips when such a
  // snapshot is applied.
  auto text_of = [&](const groups_api::GroupTextMap& map) {
    auto it = map.find(group_id);
    return it == map.end() ? std::string() : it->second;
  };
  s.set_landing(text_of(groups_api::GROUP_LANDINGS.peek()));
  s.set_photo_url(text_of(groups_api::GROUP_PHOTOS.peek()));
  s.set_group_terms(text_of(groups_api::GROUP_TERMS.peek()));
  copy_scoped(groups_api::LOCKED_CHANNELS.peek(), prefix, *s.mutable_locked_channels());
  copy_scoped(groups_api::READ_CHANNELS.peek(), prefix, *s.mutable_read_channels());
  copy_scoped(groups_api::LOCKED_CATEGORIES.peek(), prefix, *s.mutable_locked_categories());
  if (auto owners = group_members::GROUP_OWNERS.peek().find(group_id);
      owners != group_members::GROUP_OWNERS.peek().end()) {
    s.mutable_group_owners()->Assign(owners->second.begin(), owners->second.end());
  }
  const auto& rows = groups_api::USER_GROUPS.peek();
  // Without a row neither setter runs, so has_name() and has_bio() stay false and with_local_edits
  // keeps the read's values.
  if (auto row = std::ranges::find(rows, group_id, &wire::UserGroupRecord::id); row != rows.end()) {
    s.set_name(row->name());
    s.set_bio(row->bio());
  }
  copy_scoped(chat_list::CHANNEL_RENAMES.peek(), prefix, *s.mutable_channel_renames(), false);
  copy_scoped(chat_list::CATEGORY_RENAMES.peek(), prefix, *s.mutable_category_renames(), false);
  // Only role renames lose the prefix, matching apply_group_config_snapshot, which puts it back.
  copy_scoped(group_members::ROLE_RENAMES.peek(), prefix, *s.mutable_role_renames(), true);
  return s;
}

namespace {

// Keeps an entry in at most one of the two lists, and at most once in `into`.
void move_between(std::vector<std::string>& into, std::vector<std::string>& out_of,
                  const std::string& entry) {
  std::erase(out_of, entry);
  if (std::ranges::find(into, entry) == into.end()) into.push_back(entry);
}

}  // namespace

// Additions run before removals, so an entry in both lists of `later` ends removed. An entry added
// and then removed doesn't cancel out: it stays in the removed list, so a read that already holds
// it still loses it.
void ConfigEdits::merge(const ConfigEdits& later) {
  for (const std::string& role : later.roles_added) move_between(roles_added, roles_removed, role);
  for (const std::string& role : later.roles_removed) move_between(roles_removed, roles_added, role);
  for (const std::string& owner : later.owners_added) move_between(owners_added, owners_removed, owner);
  for (const std::string& owner : later.owners_removed) move_between(owners_removed, owners_added, owner);
}

wire::GroupConfigSnapshot with_local_edits(wire::GroupConfigSnapshot read,
                                           const wire::GroupConfigSnapshot& local, const ConfigEdits& owed) {
  if (local.has_name()) read.set_name(local.name());
  if (local.has_bio()) read.set_bio(local.bio());
  // The local value wins on a shared key; keys that only the read has stay.
  for (const auto& [key, value] : local.channel_renames()) (*read.mutable_channel_renames())[key] = value;
  for (const auto& [key, value] : local.category_renames()) (*read.mutable_category_renames())[key] = value;
  for (const auto& [key, value] : local.role_renames()) (*read.mutable_role_renames())[key] = value;
  add_missing(*read.mutable_locked_channels(), local.locked_channels());
  add_missing(*read.mutable_read_channels(), local.read_channels());
  add_missing(*read.mutable_locked_categories(), local.locked_categories());
  auto& roles = *read.mutable_roles();
  for (const std::string& role : owed.roles_removed) {
    // Walks backwards because DeleteSubrange shifts the later elements down; going forwards, the
    // second of two adjacent matches would be skipped.
    for (int i = roles.size() - 1; i >= 0; --i)
      if (roles.Get(i).name() == role) roles.DeleteSubrange(i, 1);
    // Must follow the merge of the local renames above, or a rename held locally would come back
    // for a removed role.
    read.mutable_role_renames()->erase(role);
  }
  for (const std::string& role : owed.roles_added) {
    // A role the read already has keeps the read's position and hoist. An owed role that `local`
    // doesn't hold adds nothing.
    if (std::ranges::any_of(roles, [&](const wire::RoleMeta& meta) { return meta.name() == role; })) continue;
    for (const wire::RoleMeta& meta : local.roles())
      if (meta.name() == role) *roles.Add() = meta;
  }
  auto& owners = *read.mutable_group_owners();
  for (const std::string& owner : owed.owners_removed) {
    for (int i = owners.size() - 1; i >= 0; --i)
      if (owners.Get(i) == owner) owners.DeleteSubrange(i, 1);
  }
  // Added owners are appended after the read's remaining ones, without duplicates.
  for (const std::string& owner : owed.owners_added)
    if (std::ranges::find(owners, owner) == owners.end()) owners.Add()->assign(owner);
  return read;
}

}  // namespace tavik::group_config_sync
