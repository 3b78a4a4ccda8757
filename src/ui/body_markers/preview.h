#pragma once
// One-line texts built from a message body, for the chat list, notifications
// and system lines. Markers become short labels; other text stays as it is.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace tavik::body_markers {

// Previews and feed lines carry at most this many characters of a text
// (models::shortened): one long message must not load every list that shows
// it, nor the page.
inline constexpr std::size_t kPreviewMaxChars = 300;

// The chat-list preview of a body: media being sent, failed uploads, voice
// notes and file attachments become labels ("📷 Photo", "⚠️ Upload failed",
// ...); any other body gives its text without the forward line. At most
// kPreviewMaxChars characters and "…".
std::string chat_preview_text(std::string_view body);

// The label of a special message (a location, a call line, a gift notice, a
// voice note, an attachment, a shared contact, a lone media link), else the
// body's text without the forward line. The sender label names who called or
// gave; none or blank leaves the name out.
std::string message_body_label(std::string_view body, std::optional<std::string_view> sender_label);

// One line for lists: the label of the body (markers named as the chat
// list names them), line breaks as spaces, trimmed, at most kPreviewMaxChars
// characters and "…". None for a body that trims to empty or is a
// "[chat-audit]" line.
std::optional<std::string> message_preview_line(std::string_view body,
                                                std::optional<std::string_view> sender_label);

// The same label without a copy where it can: a view of `body` when the
// label is the body's own text (most bodies), else a view of `made`, where
// the label was written. Valid while both live unchanged.
std::string_view message_body_label_view(std::string_view body, std::optional<std::string_view> sender_label,
                                         std::string& made);

}  // namespace tavik::body_markers
