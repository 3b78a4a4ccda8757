#pragma once
// The channel access editor's draft and its tick rules: what a click on each
// tick does to who may view and who may post, before anything is stored.
// Posting always implies viewing: no sequence of ticks reaches a draft in
// which a role may post without viewing. While the group is searchable,
// viewing is public and only the POST ticks change the draft. Pure.

#include <set>
#include <string>
#include <vector>

#include "src/ui/groups_api/channel_access.h"

namespace tavik::chat_list::access_ticks {

struct AccessDraft {
  bool view_all = true;
  bool send_all = true;
  std::set<std::string> view;  // role ids that may view
  std::set<std::string> post;  // role ids that may post
  bool operator==(const AccessDraft&) const = default;
};

// The channel's stored entry; everything allowed when it has none.
AccessDraft draft_from(const groups_api::ChannelAccess* entry);

// Anything ticked (not searchable), or anything ticked for posting (searchable).
bool any_ticked(const AccessDraft& d, bool searchable);
// "Untick all" / "Tick all", or "Untick all POST" / "Tick all POST".
void tick_all(AccessDraft& d, bool searchable);
void tick_everyone_view(AccessDraft& d, bool searchable);
void tick_everyone_post(AccessDraft& d);
// `roles` are the group's role ids, in the editor's order.
void tick_role_view(AccessDraft& d, const std::string& role, const std::vector<std::string>& roles,
                    bool searchable);
void tick_role_post(AccessDraft& d, const std::string& role);

// What the ticks show.
bool shows_role_view(const AccessDraft& d, const std::string& role, bool searchable);
bool shows_role_post(const AccessDraft& d, const std::string& role);

// The entry that Save stores: sorted lists, viewing public while the group
// is searchable or anyone may view or post.
groups_api::ChannelAccess entry_from(const AccessDraft& d, bool searchable);

}  // namespace tavik::chat_list::access_ticks
