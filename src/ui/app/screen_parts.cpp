#include "src/ui/app/screen_parts.h"

#include <algorithm>
#include <optional>
#include <string_view>
#include <utility>

#include "src/ui/app/self_notes_sync/self_note_send.h"

namespace tavik::app {

using veltra::Element;

namespace {

constexpr const char* kArchiveSourceNames[] = {"whatsapp", "telegram", "wechat"};

}  // namespace

AppScreen home(HomeTab tab) { return AppScreen{screens::Home{tab}}; }

StandInAction action(std::string_view handler, veltra::Callback<> run, std::string_view suffix) {
  std::string id = "go-" + std::string(handler);
  std::replace(id.begin(), id.end(), '_', '-');
  if (!suffix.empty()) id.append("-").append(suffix);
  return StandInAction{std::move(id), std::string(handler), std::move(run)};
}

void archive_actions(std::vector<StandInAction>& actions, std::string_view handler,
                     std::function<void(ArchiveSourceByte)> run) {
  for (ArchiveSourceByte source = 0; source < 3; ++source) {
    actions.push_back(action(
        handler, [run, source] { run(source); }, kArchiveSourceNames[source]));
  }
}

Element stand_in(std::string screen_id, std::string title, veltra::Callback<> on_back, bool show_back,
                 std::string detail, std::string root_class, std::vector<StandInAction> actions) {
  StandInScreenProps props;
  props.screen_id = std::move(screen_id);
  props.title = std::move(title);
  props.detail = std::move(detail);
  props.root_class = std::move(root_class);
  props.show_back = show_back;
  props.on_back = std::move(on_back);
  props.actions = std::move(actions);
  return veltra::component(StandInScreen, std::move(props));
}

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
