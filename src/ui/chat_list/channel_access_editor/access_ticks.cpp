/*
 * Turns a channel's stored access entry into a draft, changes that draft one click at a time, and
 * turns it back into an entry to store. The flags view_all and send_all outrank the role sets,
 * which may still hold earlier role ids while a flag is on. Given a draft in which posting implies
 * viewing, each tick function leaves one that does too.
 */
#include "src/ui/chat_list/channel_access_editor/access_ticks.h"

#include <utility>

namespace tavik::chat_list::access_ticks {

AccessDraft draft_from(const groups_api::ChannelAccess* entry) {
  if (!entry) return {};
  return {.view_all = entry->view_all,
          .send_all = entry->send_all,
          .view = {entry->view_roles.begin(), entry->view_roles.end()},
          .post = {entry->send_roles.begin(), entry->send_roles.end()}};
}

bool any_ticked(const AccessDraft& d, bool searchable) {
  if (searchable) return d.send_all || !d.post.empty();
  return d.view_all || d.send_all || !d.view.empty() || !d.post.empty();
}

void tick_all(AccessDraft& d, bool searchable) {
  // Worked out before d.post is cleared, since the answer depends on it. One ticked role is enough
  // to make this click an untick.
  const bool untick = any_ticked(d, searchable);
  d.post.clear();
  if (searchable) {
    if (untick) {
      d.send_all = false;
    } else {
      // Set although viewing is public here, so send_all does not stand without view_all once the
      // group is no longer searchable.
      d.view_all = true;
      d.send_all = true;
    }
    return;
  }
  d.view.clear();
  d.view_all = !untick;
  d.send_all = !untick;
}

void tick_everyone_view(AccessDraft& d, bool searchable) {
  if (searchable) return;
  if (!d.view_all) {
    d.view_all = true;
    return;
  }
  d.view_all = false;
  d.send_all = false;
  // A role that viewed only through view_all loses its post too: view {r-a} with post {r-a, r-b}
  // leaves post {r-a}.
  std::erase_if(d.post, [&](const std::string& r) { return !d.view.contains(r); });
}

void tick_everyone_post(AccessDraft& d) {
  if (d.send_all) {
    // d.post is left as it was, so role ticks made before send_all went on count again.
    d.send_all = false;
    return;
  }
  d.view_all = true;
  d.send_all = true;
}

void tick_role_view(AccessDraft& d, const std::string& role, const std::vector<std::string>& roles,
                    bool searchable) {
  if (searchable) return;
  if (d.view_all) {
    std::set<std::string> view;
    for (const std::string& r : roles)
      if (r != role) view.insert(r);
    std::set<std::string> post;
    // send_all names no roles, so they are spelled out before the flag goes off. With Member, r-a
    // and r-b all posting, unticking Member's view leaves r-a and r-b in both sets.
    const std::set<std::string> posting =
        d.send_all ? std::set<std::string>(roles.begin(), roles.end()) : d.post;
    for (const std::string& r : posting)
      if (view.contains(r)) post.insert(r);
    d.view = std::move(view);
    d.post = std::move(post);
    d.view_all = false;
    d.send_all = false;
    return;
  }
  if (d.view.erase(role) > 0) {
    d.post.erase(role);
  } else {
    d.view.insert(role);
  }
}

void tick_role_post(AccessDraft& d, const std::string& role) {
  if (d.send_all) return;
  if (d.post.erase(role) > 0) return;
  if (!d.view_all) d.view.insert(role);
  d.post.insert(role);
}

bool shows_role_view(const AccessDraft& d, const std::string& role, bool searchable) {
  return searchable || d.view_all || d.view.contains(role);
}

bool shows_role_post(const AccessDraft& d, const std::string& role) {
  return d.send_all || d.post.contains(role);
}

groups_api::ChannelAccess entry_from(const AccessDraft& d, bool searchable) {
  groups_api::ChannelAccess entry;
  entry.send_all = d.send_all;
  if (!d.send_all) entry.send_roles.assign(d.post.begin(), d.post.end());
  if (searchable || d.view_all || d.send_all) {
    entry.view_all = true;
  } else {
    // A loaded entry may list a sender that has no view role, so posters are merged in: post {r-b}
    // with an empty view saves view_roles {r-b}.
    std::set<std::string> view = d.view;
    view.insert(d.post.begin(), d.post.end());
    entry.view_roles.assign(view.begin(), view.end());
  }
  return entry;
}

}  // namespace tavik::chat_list::access_ticks
