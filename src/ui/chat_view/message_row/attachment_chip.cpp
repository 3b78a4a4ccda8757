/*
 * Draws one file attachment without keeping any state: a file that the media classifier takes for
 * a picture becomes an image loaded through the media cache, and any other file becomes a chip
 * with a paper-clip sign. Neither form has a click handler.
 */
#include "src/ui/chat_view/message_row/attachment_chip.h"

#include <string>

#include "src/media/media_classification.h"
#include "src/ui/app/media_cache/media_cache.h"
#include "veltra/vdom/html.h"

namespace tavik::chat_view::message_row {

namespace {
constexpr const char* kPicture =
    "max-width: 256px; max-height: 320px; width: auto; height: auto; object-fit: contain; border-radius: "
    "8px; "
    "display: block;";
// A file chip takes a line of its own in a wrapping row.
constexpr const char* kFileChip =
    "display: flex; align-items: center; gap: 8px; padding: 8px 12px; border-radius: 10px; border: 0.5px "
    "solid "
    "var(--tc-separator); background: var(--tc-bg-secondary); flex: 1 1 100%; max-width: 280px; "
    "box-sizing: border-box;";
constexpr const char* kFileName =
    "font-size: 14px; font-weight: 600; color: var(--tc-text-primary); white-space: nowrap; overflow: "
    "hidden; "
    "text-overflow: ellipsis; min-width: 0;";
}  // namespace

veltra::Element attachment_chip(const body_markers::FileAttachment& file) {
  using namespace veltra::html;
  // MIME type and name are judged together, so a file sent as video/mp4 but named photo.jpg is
  // still drawn as a picture.
  if (media::is_image_attachment(file.mime, file.name)) {
    return img({attr("data-attachment", "picture"), src(media_cache::media_cached_src(file.url)),
                alt(file.name), attr("loading", "lazy"), attr("decoding", "async"), style(kPicture)});
  }
  return div({attr("data-attachment", "file"), style(kFileChip)}, span({}, "\U0001F4CE"),
             span({style(kFileName)}, file.name));
}

}  // namespace tavik::chat_view::message_row
