/*
 * Turns a message body into short display text by trying marker forms in a fixed order and falling
 * back to the body's own words. message_body_label_view and chat_preview_text call each other: the
 * first hands captioned attachments to the second, which hands lone voice and file markers back.
 * message_body_label_view writes a new label into its caller's string, and the callers compare
 * data pointers to learn whether that happened. message_preview_line runs the label step first and
 * the chat-list step after it.
 */
#include "src/ui/body_markers/preview.h"

#include <fmt/format.h>

#include <array>

#include "src/models/utf8.h"
#include "src/models/white_space.h"
#include "src/ui/body_markers/call_wording.h"
#include "src/ui/body_markers/file_markers.h"
#include "src/ui/body_markers/forward_header.h"
#include "src/ui/body_markers/gift_notice.h"
#include "src/ui/body_markers/location_marker.h"
#include "src/ui/body_markers/marker_fields.h"
#include "src/ui/calls/call_log_record.h"

namespace tavik::body_markers {

namespace {

using models::trim_white_space;

constexpr std::string_view kPhoto = "📷 Photo";
constexpr std::string_view kVideo = "🎬 Video";
constexpr std::string_view kVoice = "🎤 Voice message";

bool contains(std::string_view text, std::string_view part) {
  return text.find(part) != std::string_view::npos;
}

// Lets short markers through: "[pending-media:abc]" has one field, so its type and name read as
// empty and the label becomes "📎 File".
std::string_view field_or_empty(const std::vector<std::string_view>& fields, std::size_t i) {
  return i < fields.size() ? fields[i] : std::string_view();
}

// "📎 " and the trimmed name, or "📎 File" for a blank one.
std::string file_label(std::string_view name) {
  name = trim_white_space(name);
  return name.empty() ? std::string("📎 File") : fmt::format("📎 {}", name);
}

// Picture, video and audio attachments by MIME type; others by name.
std::string attachment_label(std::string_view mime, std::string_view name) {
  if (mime.starts_with("image/")) return std::string(kPhoto);
  if (mime.starts_with("video/")) return std::string(kVideo);
  if (mime.starts_with("audio/")) return std::string(kVoice);
  return file_label(name);
}

// Audio has no case here, unlike in attachment_label, so a recording being sent shows its name
// field: "audio/mp4" with "Voice message" gives "📎 Voice message".
std::optional<std::string> pending_media_label(std::string_view t) {
  auto inside = bracketed_inside(t, "[pending-media:");
  if (!inside) return std::nullopt;
  const auto fields = split_fields(*inside, '|', 4);
  const std::string_view mime = field_or_empty(fields, 1);
  if (mime.starts_with("image/")) return std::string(kPhoto);
  if (mime.starts_with("video/")) return std::string(kVideo);
  return file_label(field_or_empty(fields, 2));
}

std::optional<std::string> failed_media_label(std::string_view t) {
  auto inside = bracketed_inside(t, "[failed-media:");
  if (!inside) return std::nullopt;
  // The field list is gone after this line, but the name points into the marker's text and stays
  // usable.
  const std::string_view name = trim_white_space(field_or_empty(split_fields(*inside, '|', 5), 2));
  return name.empty() ? std::string("⚠️ Upload failed")
                      : fmt::format("⚠️ Upload failed — {}", name);
}

std::optional<std::string> lone_media_link_label(std::string_view t) {
  if (!t.starts_with("http://") && !t.starts_with("https://")) return std::nullopt;
  // White space means the link has words around it, and such a message keeps its text.
  if (models::contains_white_space(t)) return std::nullopt;
  // Extensions are matched in a lower-cased copy and anywhere in the address, so "a.JPG" and
  // "a.m4a?dl=1" both count. Pictures are tried first, then videos, then audio: an address holding
  // both ".jpg" and ".mp4" is a photo.
  std::string lower(t);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  constexpr std::array<std::string_view, 7> kPictures = {".png", ".jpg", ".jpeg", ".webp",
                                                         ".gif", ".bmp", ".heic"};
  constexpr std::array<std::string_view, 4> kVideos = {".mp4", ".webm", ".mov", ".mkv"};
  constexpr std::array<std::string_view, 4> kAudio = {".mp3", ".wav", ".ogg", ".m4a"};
  for (std::string_view ext : kPictures) {
    if (contains(lower, ext)) return std::string(kPhoto);
  }
  for (std::string_view ext : kVideos) {
    if (contains(lower, ext)) return std::string(kVideo);
  }
  for (std::string_view ext : kAudio) {
    if (contains(lower, ext)) return std::string(kVoice);
  }
  return std::nullopt;
}

// The full wording needs a sender, a card found in the text and a recipient field looked up by the
// card's name; when one is missing the generic label is used.
std::string gift_label(std::string_view t, std::string_view sender) {
  if (!sender.empty()) {
    if (auto card = resolve_mention_target(t)) {
      if (auto recipient = extract_marker_field(t, card->name)) {
        return fmt::format("🎁 {} give to {} {}", sender, *recipient, card->name);
      }
    }
  }
  return "🎁 Brainrot";
}

}  // namespace

std::string chat_preview_text(std::string_view body) {
  const std::string_view stripped = forward_stripped_text(body);
  // Markers are recognised on the trimmed text, while plain text is returned from the untrimmed
  // one: "  as it is  " keeps its spaces.
  const std::string_view t = trim_white_space(stripped);
  if (auto label = pending_media_label(t)) return *label;
  if (auto label = failed_media_label(t)) return *label;
  if ((t.starts_with("[voice:") || t.starts_with("[file:")) && t.ends_with(']')) {
    return message_body_label(t, std::nullopt);
  }
  if (contains(t, "[file:")) {
    MessageParts parts = parse_message_markers(t);
    if (parts.attachments.empty()) return std::string(stripped);
    // The first attachment gives the label, whatever follows it, and the text around the markers
    // becomes the caption.
    const FileAttachment& first = parts.attachments.front();
    std::string label = attachment_label(first.mime, first.name);
    if (!parts.text.empty()) label += fmt::format(" — {}", parts.text);
    return models::shortened(label, kPreviewMaxChars);
  }
  return models::shortened(stripped, kPreviewMaxChars);
}

std::string_view message_body_label_view(std::string_view body, std::optional<std::string_view> sender_label,
                                         std::string& made) {
  const std::string_view stripped = forward_stripped_text(body);
  const std::string_view t = trim_white_space(stripped);
  const std::string_view name = sender_label ? trim_white_space(*sender_label) : std::string_view();

  // Here and below, the view is made from the string after the assignment has finished, so it
  // points at the final characters even when the label is short enough to be held inside the
  // string object.
  if (auto location = parse_location_marker(t)) return made = fmt::format("📍 {}", location->label);
  if (auto call = calls::parse_call_record_body(t)) return made = call_line_label(*call, name);
  if (t.starts_with("You gifted ")) return made = gift_label(t, name);
  if (t.starts_with("[voice:") && t.ends_with(']')) return made = std::string(kVoice);
  if (auto inside = bracketed_inside(t, "[file:")) {
    const auto fields = split_fields(*inside, '|', 4);
    return made = attachment_label(field_or_empty(fields, 1), field_or_empty(fields, 2));
  }
  // Needs a closing bracket at the end of the body. With words after the marker this test fails,
  // and message_preview_line gets the label from chat_preview_text instead.
  if (contains(t, "[file:") && t.ends_with(']')) return made = chat_preview_text(t);
  if (t.starts_with("Shared contact:")) {
    std::string_view rest = t.substr(std::string_view("Shared contact:").size());
    rest = trim_white_space(rest.substr(0, rest.find('(')));
    return made = rest.empty() ? std::string("👤 Contact") : fmt::format("👤 {}", rest);
  }
  if (t.starts_with("📷")) return made = std::string(kPhoto);
  if (t.starts_with("🎤")) return made = std::string(kVoice);
  if (t.starts_with("📎")) {
    const std::string_view rest = t.substr(std::string_view("📎").size());
    return made = file_label(rest.substr(0, rest.find(" (")));
  }
  if (auto label = lone_media_link_label(t)) return made = *label;
  return stripped;
}

std::string message_body_label(std::string_view body, std::optional<std::string_view> sender_label) {
  std::string made;
  const std::string_view label = message_body_label_view(body, sender_label, made);
  // Pointers are compared, not contents: equal ones mean the label lives in the local string, so
  // that string itself is handed over instead of being copied.
  if (label.data() == made.data()) return made;
  return std::string(label);
}

std::optional<std::string> message_preview_line(std::string_view body,
                                                std::optional<std::string_view> sender_label) {
  const std::string_view t = trim_white_space(body);
  if (t.empty() || t.starts_with("[chat-audit]")) return std::nullopt;
  std::string made;
  // The label must be compared before the string is moved from and not be used afterwards, since
  // the move can leave the view dangling.
  const std::string_view label = message_body_label_view(body, sender_label, made);
  // Upload and attachment markers the label leaves as text get their chat-list names.
  std::string line = label.data() == made.data() ? std::move(made) : chat_preview_text(body);
  for (char& c : line) {
    if (c == '\n' || c == '\r' || c == '\t') c = ' ';
  }
  // The line can be blank although the body was not, as when nothing is left once the forward line
  // is dropped.
  const std::string_view trimmed = trim_white_space(line);
  if (trimmed.empty()) return std::nullopt;
  return models::shortened(trimmed, kPreviewMaxChars);
}

}  // namespace tavik::body_markers
