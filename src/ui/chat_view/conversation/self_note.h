#pragma once
// A note for the own notes chat, as a send in the own notes or Home hands it
// to the note sender the shell fills.

#include <optional>
#include <string>

namespace tavik::conversation {

// Its text, the text of the message it replies to, the chat it was written
// in ("self" or "home"; empty for a copy made elsewhere, such as a forward)
// and the client nonce of the record the view shows for it (empty: none).
struct SelfNote {
  std::string text;
  std::optional<std::string> reply_text;
  std::string chat_id;
  std::string nonce;
  bool operator==(const SelfNote&) const = default;
};

}  // namespace tavik::conversation
