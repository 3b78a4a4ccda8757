#pragma once
// A GIF the user chose in the picker, waiting to be sent with the composer's
// text as its caption.

#include <string>
#include <vector>

namespace tavik::chat_view {

struct GifSelection {
  std::string title;
  std::string url;                 // the media address
  std::vector<std::string> texts;  // the GIF's own texts (tags, captions)
  // Where it came from: the provider's key of the GIF ("klipy-" + its id)
  // and the provider's name ("KLIPY"); the message body does not carry them.
  std::string key = {};
  std::string provider = {};
  bool operator==(const GifSelection&) const = default;
};

}  // namespace tavik::chat_view
