#pragma once
// The one kind of media a whole message body carries, for the lists that sort
// a chat's messages into media, links and files.

#include <string_view>

namespace tavik::body_markers {

enum class MessageMediaCategory { Image, Video, VoiceNote, File, Link, Text };

// The body, trimmed: a voice marker ("[voice:" ... "]" as the whole trimmed
// body) is VoiceNote; else its attachments decide, a picture before a video
// before any other file; a body without a readable attachment is Link when it
// holds "http://" or "https://", else Text.
MessageMediaCategory message_media_category(std::string_view body);

}  // namespace tavik::body_markers
