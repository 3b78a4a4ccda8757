#include "src/ui/app/screen_parts.h"

#include <optional>
#include <string_view>
#include <utility>

#include "src/ui/state/self_notes_sync/self_note_send.h"

namespace tavik::app {

AppScreen home(HomeTab tab) { return AppScreen{screens::Home{tab}}; }

ContactTarget contact_of(std::string account, std::string name, std::string group_id) {
  ContactTarget target;
  target.account_id = std::move(account);
  target.display_name = std::move(name);
  target.group_id = std::move(group_id);
  return target;
}

void send_self_note(chat_view::SelfNote note) {
  std::optional<std::string_view> reply;
  if (note.reply_text) reply = *note.reply_text;
  std::optional<std::string_view> nonce;
  if (!note.nonce.empty()) nonce = note.nonce;
  // A note written in Home is sent as Home's; a copy made elsewhere keeps
  // the plain origin.
  const std::string_view origin = note.chat_id.empty() ? std::string_view("self-note") : note.chat_id;
  self_notes::post_self_note(note.text, reply, origin, nonce);
}

}  // namespace tavik::app
