#pragma once
// One attachment of a message, by its kind: a picture, an inline video (or,
// in a compact row, a "▶" tile) or an AV1 clip in the canvas player, each a
// poster until played, an audio player, or a file chip. Pictures, tiles and chips open the file viewer with
// the attachment's network URL; pictures, videos and audio load from the
// media cache. Each node is keyed by its kind and `index` (its position in
// the message), so a re-render keeps each element.

#include <cstddef>

#include "src/ui/body_markers/file_markers.h"
#include "veltra/vdom/element.h"

namespace tavik::chat_view::message_row {

enum class AttachmentKind { Picture, Video, Audio, File };

// Picture, then video, then audio, else file. MIME tests are exact,
// case-sensitive prefix tests; name tests run on the ASCII-lower-cased name.
AttachmentKind attachment_kind(std::string_view mime, std::string_view name);

veltra::Element attachment_view(bool compact, std::size_t index, const body_markers::FileAttachment& file);

}  // namespace tavik::chat_view::message_row
