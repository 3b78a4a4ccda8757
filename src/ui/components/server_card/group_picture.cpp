/*
 * Draws a group's square picture, or a coloured square with the name's initial when the address is
 * empty or is_allowed_url refuses it. Both forms have the same outer size, so the layout around
 * them doesn't shift.
 */
#include "src/ui/components/server_card/group_picture.h"

#include <cstddef>
#include <string>

#include <fmt/format.h>

#include "veltra/vdom/html.h"
#include "veltra/vdom/url_check.h"

namespace tavik::components {

namespace {

// The first character of the trimmed name, whole even when it takes several
// bytes of UTF-8.
std::string first_letter(std::string_view name) {
  // Skips a leading "@" as well as blanks; a name of nothing else gives an empty letter.
  const auto start = name.find_first_not_of(" \t\n\r@");
  if (start == std::string_view::npos) return {};
  const auto lead = static_cast<unsigned char>(name[start]);
  // The lead byte tells the length: 0xC3 gives 2 bytes, 0xE2 gives 3. If the name ends sooner,
  // substr takes what is left.
  std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
  std::string letter(name.substr(start, length));
  // Only ASCII letters are raised, 'a' (97) to 'A' (65); others stay as they are.
  if (letter.size() == 1 && letter[0] >= 'a' && letter[0] <= 'z')
    letter[0] = static_cast<char>(letter[0] - 32);
  return letter;
}

}  // namespace

veltra::Element group_picture(std::uint32_t size, std::string_view name, std::string_view photo_url) {
  using namespace veltra::html;
  if (!photo_url.empty() && veltra::is_allowed_url(photo_url)) {
    return img({src(std::string(photo_url)), alt(std::string(name)),
                style(fmt::format("width: {0}px; height: {0}px; object-fit: cover; display: block;", size))});
  }
  return div({style(fmt::format("width: {0}px; height: {0}px; display: flex; align-items: center; "
                                "justify-content: center; background: #5865F2; color: #ffffff; "
                                "font-size: {1}px; font-weight: 700;",
                                size, size / 2))},
             first_letter(name));
}

}  // namespace tavik::components
