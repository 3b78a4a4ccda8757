#include "src/ui/chat_view/message_row/message_text.h"

#include <string>

#include "src/models/white_space.h"
#include "src/ui/chat_view/message_row/body_look.h"
#include "veltra/vdom/html.h"

namespace tavik::chat_view::message_row {

namespace {
constexpr const char* kBody =
    "font-size: 15px; line-height: 1.375; color: var(--tc-text-primary); white-space: pre-wrap; "
    "overflow-wrap: anywhere;";
}  // namespace

veltra::Element message_text_block(std::string_view text) {
  using namespace veltra::html;
  if (models::trim_white_space(text).empty() || is_media_marker_text(text)) return veltra::empty();
  return div({attr("data-body", "1"), style(kBody)}, std::string(text));
}

}  // namespace tavik::chat_view::message_row
