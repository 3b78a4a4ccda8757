#pragma once
// The least view of a file attachment: a picture as an image, any other file
// as a chip with its name. The attachment viewer replaces it.

#include "src/ui/body_markers/file_markers.h"
#include "veltra/vdom/element.h"

namespace tavik::chat_view::message_row {

veltra::Element attachment_chip(const body_markers::FileAttachment& file);

}  // namespace tavik::chat_view::message_row
