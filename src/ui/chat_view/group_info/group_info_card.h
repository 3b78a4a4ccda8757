#pragma once
// The Group Info tab: the group's public profile (avatar, name, URL with its
// link state, the group link switch, bio), edited in place by a member with
// "Manage channels", and the settings block (online and member counts with
// Invite, the transport note, the community switch, Report Group, Leave and,
// for the owner, Disband). Every flag, count and power is read on each
// render. Main thread only.

#include <cstdint>
#include <string>
#include <string_view>

#include "src/ui/chat_view/group_info/group_info.h"
#include "veltra/vdom/element.h"

namespace tavik::chat_view::group_info {

// A counter under an editor: its text, and whether it shows red.
struct CounterLook {
  std::string text;
  bool over = false;
  bool operator==(const CounterLook&) const = default;
};
// "{}/50 (min 2)" in characters, red below 2 or above 50.
CounterLook group_name_counter(std::string_view text);
// "{}/120" in characters, red from 120 on.
CounterLook group_bio_counter(std::string_view text);

// The community row: its label and the first matching explanation.
struct SearchabilityLook {
  std::string_view label;
  std::string_view explanation;
  bool operator==(const SearchabilityLook&) const = default;
};
SearchabilityLook searchability_look(bool searchable, bool enabling);

// The group's photo: its GROUP_PHOTOS entry, else `view_photo` when not
// blank, else its stored row's photo; empty without one. Only an address
// the page may load as a picture (https, or a page-local image) is
// returned.
std::string group_photo_shown(std::string_view group_id, std::string_view view_photo);
bool is_group_photo_source(std::string_view url);

}  // namespace tavik::chat_view::group_info
