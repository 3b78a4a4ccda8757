#pragma once
// Avatar: the square, rounded picture of a person or a group. It shows the
// picture while it has an address for one and the picture loads; otherwise a
// coloured box with an icon (the caller's, or a silhouette of one person or
// of a group) or with the caller's initials, and a green dot for a person
// online.
//
// Where the picture comes from:
// - `image_url` when given;
// - else, for a person given none of `initials`, `icon_svg` and `image_url`
//   but an `account_id` or a `name`: the own account's picture from the cached
//   account record, or the cached profile's. The avatar then renders again
//   whenever the cached profiles change, and asks for a fresh profile at most
//   once a minute per account across all avatars;
// - an address the page may not load counts as none.
// The address is shown from the media cache when the cache holds it.
//
// A picture that fails is tried twice more (web addresses with "_r=" and the
// attempt number, so the engine fetches again), then the icon or initials
// take its place for as long as this avatar stays in the tree, whatever
// address comes later: a broken image is never left on screen.
//
// `icon_svg` is set as markup: pass only the program's own icons, never text
// from a server or a user. Main thread only.

#include <cstdint>
#include <optional>
#include <string>

#include "veltra/vdom/element.h"

namespace tavik::components {

struct AvatarProps {
  // Empty text means "not given" for every text field.
  std::string name{};        // user or display name, maybe with a leading "@"
  std::string initials{};    // shown when no picture and no icon applies
  std::string icon_svg{};    // the caller's icon, shown instead of a silhouette
  std::string background{};  // CSS colour of the box
  std::string icon_color{};  // CSS colour of icon_svg; "white" when empty
  std::string image_url{};   // a picture address the caller knows
  std::string account_id{};  // the account whose picture is looked up
  std::uint32_t size = 0;    // width and height in CSS pixels
  std::optional<bool> online{};
  bool is_group = false;  // group silhouette and colours; never a profile lookup
  bool operator==(const AvatarProps&) const = default;
};

veltra::Element Avatar(const AvatarProps& props);

}  // namespace tavik::components
