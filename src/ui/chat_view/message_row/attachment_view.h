#pragma once
// One attachment of a message, by its kind: a picture, an inline video (or,
// in a compact row, a "▶" tile) or an AV1 clip in the canvas player, or an
// audio player, each a poster until played, or a file chip. Pictures, tiles and chips open the file viewer
// with the attachment's network URL; pictures, videos and audio load from the media cache. Each node is keyed
// by its kind and `index` (its position in the message), so a re-render keeps each element.

#include <cstddef>
#include <string>

#include "src/ui/body_markers/file_markers.h"
#include "veltra/vdom/element.h"

namespace tavik::chat_view::message_row {

enum class AttachmentKind { Picture, Video, Audio, File };

// Picture, then video, then audio, else file. MIME tests are exact,
// case-sensitive prefix tests; name tests run on the ASCII-lower-cased name.
AttachmentKind attachment_kind(std::string_view mime, std::string_view name);

veltra::Element attachment_view(bool compact, std::size_t index, const body_markers::FileAttachment& file);

// An audio player that is a "▶" button (`data-audio-poster`) until the user
// plays it: a media element starts the web engine's media framework and
// reads the file's header as soon as it is drawn, which a screen of voice
// notes would pay at start for notes nobody plays. Pressed, the audio
// element takes its place and plays.
struct AudioPlayerProps {
  std::string url;
  std::string key;
  std::string name;         // the button's title; empty: none
  bool attachment = false;  // marked data-attachment="audio"
  bool cached = true;       // played from the media cache's copy, else from `url` itself
  bool operator==(const AudioPlayerProps&) const = default;
};
veltra::Element AudioPlayer(const AudioPlayerProps& p);

}  // namespace tavik::chat_view::message_row
