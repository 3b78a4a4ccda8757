#pragma once
// What a message row shows of a body before it draws its blocks: the
// restored-message notice taken out, and the texts that a sticker, a gift line and a GIF card leave behind.
// The attachment markers are split off afterwards by parse_message_markers.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tavik::body_markers {

inline constexpr std::string_view kDeletedPlaceholder = "This message has been deleted";

bool is_deleted_placeholder(std::string_view text);

// Where a restored-message notice points: a chat and a message id of at
// least 1.
struct RestoredTarget {
  std::string chat_id;
  std::int64_t message_id = 0;
  bool operator==(const RestoredTarget&) const = default;
};

// A " [app-restored:" marker: the first one and the first "]" after it.
// Views into the text.
struct RestoredMarker {
  std::string_view before;  // the text before the marker, trailing blanks removed
  std::string_view inner;   // between ":" and "]"
  std::string_view after;   // the text after "]", trimmed
};

// None when the text has no marker or the marker has no "]".
std::optional<RestoredMarker> find_restored_marker(std::string_view text);

// The inner text split at its last ":": a non-blank chat and a decimal id
// of at least 1, both trimmed; none otherwise.
std::optional<RestoredTarget> parse_restored_target(std::string_view inner);

// The target of the notice a body carries; in a system line ("[chat-audit]")
// the marker is looked for in the trimmed text after the audit marker.
std::optional<RestoredTarget> restored_target_of(std::string_view text);

struct DisplayText {
  std::string text;
  // The text after the restored marker: the one the sticker, the gifted
  // card and the GIF card are read from.
  std::string split_text;
  bool operator==(const DisplayText&) const = default;
};

// The display text of a body, in this order: the restored marker taken out
// (the text before it, a space and the trimmed text after it when that is
// not blank); a valid sticker leaves nothing; a gift line of a catalogue card keeps what follows
// its first line feed; a GIF record's fifth line, else the text after a
// leading "[app-gif]", trimmed.
DisplayText derive_display_text(std::string_view text);

}  // namespace tavik::body_markers
