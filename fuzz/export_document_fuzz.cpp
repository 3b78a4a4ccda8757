// Arbitrary text as a chat export's message text and peer name. Undoing the
// five entities and "<br>" gives back the text, and every file name is
// letters, digits and "_" (or "tavik-chat") before "-tavik-chat.html". The
// whole document around the text (as body, sender and peer name) is written
// inside the room it made, and a body without a marker (a file, a forward, a
// voice note) shows escaped.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "client_store/testing/fresh_account.h"
#include "fuzz/support/quiet_main_thread.h"
#include "src/ui/body_markers/voice_marker.h"
#include "src/ui/chat_export/document/export_document.h"

namespace {

void check(bool ok) {
  if (!ok) std::abort();
}

std::string unescape(std::string_view escaped) {
  static constexpr std::pair<std::string_view, char> kUndo[] = {
      {"&amp;", '&'}, {"&quot;", '"'}, {"&#39;", '\''}, {"&lt;", '<'}, {"&gt;", '>'}, {"<br>", '\n'}};
  std::string out;
  for (std::size_t i = 0; i < escaped.size();) {
    bool undone = false;
    for (const auto& [entity, plain] : kUndo) {
      if (escaped.substr(i).starts_with(entity)) {
        out += plain;
        i += entity.size();
        undone = true;
        break;
      }
    }
    if (undone) continue;
    // A bare "&" or "<" is never written.
    check(escaped[i] != '&' && escaped[i] != '<' && escaped[i] != '>' && escaped[i] != '"' &&
          escaped[i] != '\'' && escaped[i] != '\n');
    out += escaped[i++];
  }
  return out;
}

bool is_name_char(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

void check_file_name(const std::string& name) {
  constexpr std::string_view kSuffix = "-tavik-chat.html";
  check(name.size() > kSuffix.size() && name.ends_with(kSuffix));
  const std::string_view base = std::string_view(name).substr(0, name.size() - kSuffix.size());
  if (base == "tavik-chat") return;
  for (char c : base) check(is_name_char(c));
}

}  // namespace

// The device offset reads an empty store: UTC.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  tavik::fuzz::start_quiet_main_thread();
  app_client_store::testing::start_fresh_account();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::string escaped = tavik::chat_export::html_escape(text);
  check(unescape(escaped) == text);
  check_file_name(tavik::chat_export::export_file_name(text));

  tavik::wire::ChatMessage message;
  message.set_text(std::string(text));
  message.set_sender_name(std::string(text));
  message.set_time(std::string(text));
  message.set_sent_at_ts(1'767'607'200);
  const std::string document = tavik::chat_export::render_export_document(text, {message});
  if (text.find("[file:") == std::string_view::npos && text.find("[fwd:") == std::string_view::npos &&
      !tavik::body_markers::voice_note(text)) {
    check(document.find("<div class=\"txt\">" + escaped + "</div>") != std::string::npos);
  }
  return 0;
}
