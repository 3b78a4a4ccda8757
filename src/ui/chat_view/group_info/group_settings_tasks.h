#pragma once
// The asynchronous halves of a group's settings: the photo, the link copy,
// and the two optimistic switches (the group link, the community's
// searchability) that confirm what the screen already wrote locally or put
// the previous value back with one toast. A task that writes into a view
// does so only while that view's signal is alive. Main thread only.

#include <chrono>
#include <string>
#include <string_view>

#include "veltra/task.h"
#include "veltra/vdom/signal.h"

namespace tavik::chat_view::group_info {

inline constexpr std::string_view kGroupPhotoFailedText =
    "Group photo update failed \u2014 could not save the image on this device.";
inline constexpr std::string_view kGroupLinkFailedText = "Couldn\u2019t change the group link. Try again.";
inline constexpr std::string_view kSearchableFailedText =
    "Couldn\u2019t change community searchability. Try again.";
inline constexpr std::chrono::milliseconds kTransientFlagTime{1400};

// The group's link text: the web front's host, "/g/" and the group's slug
// (no scheme); empty without a slug. (Whether the link is on:
// groups_api::group_link_enabled_of.)
std::string group_link_text(std::string_view group_id);

// Stages one picked image from the input `input_id`: "cancelled" is silent,
// another failure logs and tells; else the preview goes into `preview` and
// the picture is queued for the group under "group-photo:" + the group id.
veltra::Task<void> change_group_photo(std::string group_id, std::string input_id,
                                      veltra::Signal<std::string> preview);

// Puts "https://" + the web front's host + "/g/" + the code on the desktop
// clipboard and says so; nothing for an empty code (false).
bool copy_group_link(std::string_view code);

// Copies the group's link (copy_group_link): "Copied!" for `copied` 1.4 s;
// while the group has no link yet, the toast "Group link is being
// prepared…" and nothing claimed.
void copy_group_link_of(std::string_view group_id, const veltra::Signal<bool>& copied);

// Waits 1.4 s, then lowers the flag the caller raised (while it is alive).
veltra::Task<void> clear_transient_flag(veltra::Signal<bool> flag);

// PATCH the group link; success takes the server's value, failure (also in
// an inspection or signed out, then without a request) puts `previous` back
// and tells.
veltra::Task<void> set_group_link_enabled(std::string group_id, bool wanted, bool previous);

// PATCH the searchability; the answer goes through the revision gate (an
// accepted one refreshes the group's channel access); a failure puts
// `previous` back on the group's row while the group is still known here
// and tells.
veltra::Task<void> set_group_searchable(std::string group_id, bool wanted, bool previous);

}  // namespace tavik::chat_view::group_info
