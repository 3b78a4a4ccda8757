/*
 * Recognises a censored message by how its text begins, so words after the placeholder do not
 * matter.
 */
#include "src/ui/state/message_texts/censored_text.h"

#include "src/models/white_space.h"

namespace tavik::message_texts {

bool is_censored_text(std::string_view text) {
  return models::trim_start_white_space(text).starts_with(kCensoredPlaceholder);
}

}  // namespace tavik::message_texts
