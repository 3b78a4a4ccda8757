#pragma once
// The text slot of a full row: the body text as written, in one block.

#include <string_view>

#include "veltra/vdom/element.h"

namespace tavik::chat_view::message_row {

// Nothing for a text that trims to empty or is a media marker the other
// slots draw; else the block (data-body) holding the text.
veltra::Element message_text_block(std::string_view text);

}  // namespace tavik::chat_view::message_row
