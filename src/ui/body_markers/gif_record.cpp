/*
 * Reads a GIF message into views of the body, and turns a tags line first into a list and then
 * into a label. The record borrows from the body and must not outlive it, whereas the tags are
 * strings of their own.
 */
#include "src/ui/body_markers/gif_record.h"

#include <glib.h>

#include "src/models/ascii_case.h"
#include "src/models/utf8.h"
#include "src/models/white_space.h"
#include "src/ui/body_markers/marker_fields.h"

namespace tavik::body_markers {

std::optional<GifRecord> parse_gif_record(std::string_view body) {
  if (!body.starts_with(kGifMarker)) return std::nullopt;
  // Piece 0 is the marker's line, which puts the title at 1 and the address at 2. The limit of
  // five leaves later newlines inside the last piece.
  const auto lines = split_fields(body, '\n', 5);
  if (lines.size() < 3) return std::nullopt;
  const std::string_view address = models::trim_white_space(lines[2]);
  if (address.empty()) return std::nullopt;
  GifRecord record{lines[1], address, lines.size() > 3 ? lines[3] : std::string_view(), std::nullopt};
  if (lines.size() > 4) record.fifth_line = lines[4];
  return record;
}

// "Cat, LOL!" gives "cat" and "lol": the comma and the blank both flush, but the second flush
// finds an empty piece and adds nothing.
std::vector<std::string> gif_tags(std::string_view line) {
  std::vector<std::string> tags;
  std::string piece;
  const auto flush = [&] {
    if (!piece.empty()) tags.push_back(models::ascii_lower(piece));
    piece.clear();
  };
  while (!line.empty()) {
    const auto decoded = models::decode_first_char(line);
    const std::size_t length = decoded ? decoded->length : 1;
    if (decoded && g_unichar_isalnum(static_cast<gunichar>(decoded->code_point))) {
      piece.append(line.substr(0, length));
    } else {
      flush();
    }
    line.remove_prefix(length);
  }
  // A tag that runs to the end of the line has no separator after it, so it is stored here.
  flush();
  return tags;
}

std::string tags_label(const std::vector<std::string>& tags) {
  if (tags.empty()) return "untagged";
  std::string label;
  for (const std::string& tag : tags) {
    if (!label.empty()) label += ' ';
    label += '#';
    label += tag;
  }
  return label;
}

}  // namespace tavik::body_markers
