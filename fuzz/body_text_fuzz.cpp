// Arbitrary text through the body-marker parsers, the labels and the link
// classifier. Besides not crashing, every embed URL the classifier makes must
// stay on a configured host and hold only plain URL characters.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "config/testing/fake_config.h"
#include "src/ui/body_markers/call_wording.h"
#include "src/ui/body_markers/display_text.h"
#include "src/ui/body_markers/file_markers.h"
#include "src/ui/body_markers/forward_header.h"
#include "src/ui/body_markers/gif_record.h"
#include "src/ui/body_markers/gift_notice.h"
#include "src/ui/body_markers/location_marker.h"
#include "src/ui/body_markers/preview.h"
#include "src/ui/body_markers/sticker_record.h"
#include "src/ui/body_markers/voice_marker.h"
#include "src/ui/link_embeds/classify_message_link.h"
#include "src/ui/link_embeds/link_text.h"
#include "src/ui/link_embeds/text_ranges.h"

namespace {

using namespace tavik;

// Aborting makes a broken property count as a crash, which is what the fuzzer reports and keeps
// the input for.
void check(bool ok) {
  if (!ok) std::abort();
}

// Accepts the bytes 0x21 to 0x7E except quotes, angle brackets, backtick and backslash. Any byte
// of a multi-byte UTF-8 character is 0x80 or above and so fails.
bool is_plain_url(std::string_view url) {
  for (char c : url) {
    const auto u = static_cast<unsigned char>(c);
    if (u <= 0x20 || u >= 0x7F || c == '"' || c == '\'' || c == '<' || c == '>' || c == '`' || c == '\\') {
      return false;
    }
  }
  return true;
}

// Compares content, not position: the same characters anywhere in the whole are enough.
bool is_slice_of(std::string_view piece, std::string_view whole) {
  return piece.empty() || whole.find(piece) != std::string_view::npos;
}

// The display text a row derives: the restored marker's two sides are
// slices of the body; every later piece (the text, the GIF's and the
// sticker's fields) is a slice of the text the marker left.
void check_display_text(std::string_view text) {
  std::string joined(text);
  if (const auto marker = body_markers::find_restored_marker(text)) {
    check(is_slice_of(marker->before, text) && is_slice_of(marker->after, text) &&
          is_slice_of(marker->inner, text));
    // The two sides meet with one space, so "a" and "b" give "a b", and an empty after adds no
    // space. The marker's inner text is left out, so a display text that still held it would
    // normally fail the slice check below.
    joined = std::string(marker->before);
    if (!marker->after.empty()) joined += ' ' + std::string(marker->after);
  }
  // The result is dropped; the call is here only to show that it does not crash. The same goes for
  // the label and colour calls below.
  body_markers::restored_target_of(text);
  const body_markers::DisplayText d = body_markers::derive_display_text(text);
  check(is_slice_of(d.split_text, joined) && is_slice_of(d.text, joined));
  if (const auto gif = body_markers::parse_gif_record(d.split_text)) {
    check(is_slice_of(gif->title, d.split_text) && is_slice_of(gif->address, d.split_text));
    body_markers::tags_label(body_markers::gif_tags(gif->tags));
  }
  if (const auto sticker = body_markers::parse_sticker_record(d.split_text)) {
    // A record that parses must have a name and a colour, and its name must yield initials, so a
    // row always has something to draw.
    check(!sticker->name.empty() && !sticker->colour.empty());
    check(!body_markers::sticker_initials(sticker->name).empty());
    body_markers::is_plain_css_colour(sticker->colour);
  }
}

void check_link(std::string_view text) {
  const auto result = link_embeds::classify_message_link(text, config::testing::fake_app_config());
  switch (result.kind) {
    case link_embeds::LinkKind::VideoServiceClip:
      // What the payload holds depends on the kind: a bare id here, a full address for Map and
      // Player.
      check(link_embeds::is_video_service_id(result.payload));
      break;
    case link_embeds::LinkKind::Map:
      check(result.payload.starts_with("https://www.search.test/maps/embed/v1/"));
      break;
    case link_embeds::LinkKind::Player: {
      check(result.payload.starts_with("https://"));
      const std::string_view rest = std::string_view(result.payload).substr(8);
      const std::string_view host = rest.substr(0, rest.find_first_of("/?#"));
      check(host.ends_with(".test") && rest.size() > host.size() && rest[host.size()] == '/');
      check(is_plain_url(result.payload));
      break;
    }
    default:
      // A kind without an embed must not carry a payload.
      check(result.payload.empty());
  }
}

// The ranges tile the text in order, none empty, no two plain runs side by
// side; a link begins "http://" or "https://" and holds no terminator.
void check_ranges(std::string_view text) {
  std::size_t at = 0;
  bool last_plain = false;
  for (const link_embeds::TextRange& r : link_embeds::detect_text_ranges(text)) {
    // Comparing data pointers proves that the range is a view into the text at this very offset,
    // not an equal copy or a piece from elsewhere. Ranges "hi " and "@bo" over "hi @bo" move the
    // offset from 0 to 3 to 6.
    check(!r.text.empty() && r.text.data() == text.data() + at);
    at += r.text.size();
    const bool plain = r.kind == link_embeds::TextRangeKind::Plain;
    check(!(plain && last_plain));
    last_plain = plain;
    if (r.kind == link_embeds::TextRangeKind::Link) {
      check(r.text.starts_with("http://") || r.text.starts_with("https://"));
      for (char c : r.text) {
        check(c != ' ' && c != '\t' && c != '\n' && c != '\r' && c != '\f' && c != '\v' && c != '"' &&
              c != '\'' && c != '<' && c != '>' && c != '`');
      }
    }
    // A lone "@" is not a mention.
    if (r.kind == link_embeds::TextRangeKind::Mention) check(r.text.size() > 1 && r.text.front() == '@');
  }
  // Catches a tail that no range covered; empty text passes with no ranges at all.
  check(at == text.size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);

  auto header = body_markers::parse_forward_header(text);
  check(body_markers::forward_stripped_text(text).size() <= text.size());
  // Whatever the text is, a forward made from it must parse again with the same source chat and
  // id, even a negative id.
  const std::string forwarded = body_markers::forward_body(text, "self", -1);
  auto again = body_markers::parse_forward_header(forwarded);
  check(again && again->source_chat == "self" && again->source_message_id == -1);
  // Forwarding a text that is already a forward does not nest: the new body carries the inner text
  // of the first.
  if (header) check(again->text == header->text);

  // From here to the label calls the results are unused, so only crashes and sanitizer reports
  // count.
  body_markers::parse_message_markers(text);
  body_markers::mentions_me(text);
  body_markers::parse_base64_marker(text);
  body_markers::parse_call_marker(text);
  body_markers::parse_location_marker(text);
  body_markers::parse_card_catalogue_line(text);
  if (auto card = body_markers::resolve_mention_target(text))
    body_markers::extract_marker_field(text, card->name);
  body_markers::chat_preview_text(text);
  // Run both without a name and with one, as the argument is optional.
  body_markers::message_body_label(text, std::nullopt);
  body_markers::message_body_label(text, "Ann");

  check_display_text(text);
  check_link(text);
  check_ranges(text);
  return 0;
}
