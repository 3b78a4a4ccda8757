/*
 * Reduces a message body to the text a row shows and finds the chat and message a restored notice
 * points to. derive_display_text removes the notice first, so the sticker, gift and GIF checks see
 * the body without it, and the first of them that matches ends the work. restored_target_of uses
 * the same marker search, then parses what is inside the marker.
 */
#include "src/ui/body_markers/display_text.h"

#include "src/models/decimal.h"
#include "src/models/white_space.h"
#include "src/ui/body_markers/audit_line.h"
#include "src/ui/body_markers/gif_record.h"
#include "src/ui/body_markers/gift_notice.h"
#include "src/ui/body_markers/sticker_record.h"

namespace tavik::body_markers {

namespace {

// The leading space is part of the marker, so "x[app-restored:c:1]" is left as plain text.
constexpr std::string_view kRestoredOpen = " [app-restored:";
constexpr std::string_view kGiftedOpen = "You gifted ";

}  // namespace

bool is_deleted_placeholder(std::string_view text) { return text == kDeletedPlaceholder; }

std::optional<RestoredMarker> find_restored_marker(std::string_view text) {
  const auto open = text.find(kRestoredOpen);
  if (open == std::string_view::npos) return std::nullopt;
  const std::string_view rest = text.substr(open + kRestoredOpen.size());
  const auto close = rest.find(']');
  if (close == std::string_view::npos) return std::nullopt;
  return RestoredMarker{models::trim_end_white_space(text.substr(0, open)), rest.substr(0, close),
                        models::trim_white_space(rest.substr(close + 1))};
}

std::optional<RestoredTarget> parse_restored_target(std::string_view inner) {
  // Split at the last colon because a chat id may contain colons itself: "app-dm:a-b:42" gives
  // chat "app-dm:a-b" and id 42.
  const auto colon = inner.rfind(':');
  if (colon == std::string_view::npos) return std::nullopt;
  const std::string_view chat = models::trim_white_space(inner.substr(0, colon));
  const auto id = models::parse_i64(models::trim_white_space(inner.substr(colon + 1)));
  if (chat.empty() || !id || *id < 1) return std::nullopt;
  return RestoredTarget{std::string(chat), *id};
}

std::optional<RestoredTarget> restored_target_of(std::string_view text) {
  // Trimming removes the space the marker needs, so a marker that directly follows "[chat-audit]"
  // is not found; some words must stand between them.
  if (starts_with_chat_audit(text)) text = models::trim_white_space(text.substr(kChatAuditMarker.size()));
  const auto marker = find_restored_marker(text);
  if (!marker) return std::nullopt;
  return parse_restored_target(marker->inner);
}

DisplayText derive_display_text(std::string_view body) {
  DisplayText out;
  if (const auto marker = find_restored_marker(body)) {
    out.text = marker->before;
    if (!marker->after.empty()) {
      out.text += ' ';
      out.text += marker->after;
    }
  } else {
    out.text = body;
  }
  // Copied before the steps below cut `text`, so the record stays available to whoever draws the
  // card.
  out.split_text = out.text;
  if (parse_sticker_record(out.text)) {
    out.text.clear();
    return out;
  }
  if (gifted_card_name(out.text)) {
    // A text that names a card without this opening is kept whole, yet it still returns here and
    // skips the GIF step.
    if (out.text.starts_with(kGiftedOpen)) {
      const auto newline = out.text.find('\n');
      out.text = newline == std::string::npos ? std::string() : out.text.substr(newline + 1);
    }
    return out;
  }
  if (const auto gif = parse_gif_record(out.text); gif && gif->fifth_line) {
    out.text = std::string(*gif->fifth_line);
    return out;
  }
  // Also reached by a GIF record without a fifth line: only the marker goes, and its title,
  // address and tags stay as text.
  const std::string_view lead = models::trim_start_white_space(out.text);
  if (lead.starts_with(kGifMarker)) out.text = models::trimmed(lead.substr(kGifMarker.size()));
  return out;
}

}  // namespace tavik::body_markers
