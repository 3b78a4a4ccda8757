/*
 * Reads a sticker out of a message body and derives what is shown for it: initials, a title and a
 * verdict on its colour. parse_sticker_record returns views, so the body must outlive the record.
 * It takes the colour as written, which is why is_plain_css_colour has to pass before the colour
 * goes into a style.
 */
#include "src/ui/body_markers/sticker_record.h"

#include <glib.h>

#include <algorithm>
#include <array>

#include "src/models/utf8.h"
#include "src/models/white_space.h"

namespace tavik::body_markers {

std::optional<StickerRecord> parse_sticker_record(std::string_view body) {
  if (!body.starts_with(kStickerOpen)) return std::nullopt;
  const std::string_view rest = body.substr(kStickerOpen.size());
  // The first bar ends the name and a later one stays in the colour: "a|b|c" gives "a" and "b|c".
  const auto bar = rest.find('|');
  if (bar == std::string_view::npos) return std::nullopt;
  const std::string_view name = models::trim_white_space(rest.substr(0, bar));
  const std::string_view colour = models::trim_white_space(rest.substr(bar + 1));
  if (name.empty() || colour.empty()) return std::nullopt;
  return StickerRecord{name, colour};
}

std::string sticker_initials(std::string_view name) {
  std::string initials;
  int taken = 0;
  while (taken < 2 && !name.empty()) {
    const auto bar = name.find('_');
    const std::string_view piece = name.substr(0, bar);
    // Without the test for a missing "_", npos + 1 would wrap to 0, nothing would be removed, and
    // "cat" would be read twice as "CC".
    name.remove_prefix(bar == std::string_view::npos ? name.size() : bar + 1);
    if (piece.empty()) continue;
    ++taken;
    const auto first = models::decode_first_char(piece);
    if (!first) {
      initials += piece.front();
      continue;
    }
    // Six bytes hold the longest output of g_unichar_to_utf8, which writes no terminator, so the
    // returned length is needed.
    char utf8[6] = {};
    const gint length = g_unichar_to_utf8(g_unichar_toupper(static_cast<gunichar>(first->code_point)), utf8);
    initials.append(utf8, static_cast<std::size_t>(length));
  }
  return initials.empty() ? std::string("ST") : initials;
}

std::string sticker_title(std::string_view name) {
  std::string title(name);
  std::replace(title.begin(), title.end(), '_', ' ');
  return title;
}

bool is_plain_css_colour(std::string_view colour) {
  const auto all = [&](std::string_view text, auto pred) {
    return std::all_of(text.begin(), text.end(), pred);
  };
  if (colour.starts_with('#')) {
    const std::string_view digits = colour.substr(1);
    const std::size_t n = digits.size();
    return (n == 3 || n == 4 || n == 6 || n == 8) && all(digits, [](char c) { return g_ascii_isxdigit(c); });
  }
  if (colour.size() <= 32 && all(colour, [](char c) { return g_ascii_isalpha(c); })) return true;
  constexpr std::array<std::string_view, 4> kFunctions = {"rgb(", "rgba(", "hsl(", "hsla("};
  for (const std::string_view open : kFunctions) {
    if (!colour.starts_with(open) || !colour.ends_with(')') || colour.size() > 64) continue;
    // The opening ends in "(", so the final ")" is a separate character and the inner length
    // cannot drop below zero. "rgb(0, 128, 255)" passes; a letter or ";" inside fails.
    return all(colour.substr(open.size(), colour.size() - open.size() - 1),
               [](char c) { return g_ascii_isdigit(c) || c == '.' || c == ',' || c == '%' || c == ' '; });
  }
  return false;
}

}  // namespace tavik::body_markers
