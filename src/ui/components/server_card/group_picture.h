#pragma once
// The group's picture in the card, until the shared avatar takes its place:
// the picture when the address is one the page may load, else the first
// letter of the name on a plain square.

#include <cstdint>
#include <string_view>

#include "veltra/vdom/element.h"

namespace tavik::components {

veltra::Element group_picture(std::uint32_t size, std::string_view name, std::string_view photo_url);

}  // namespace tavik::components
