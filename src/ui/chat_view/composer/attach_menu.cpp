#include "src/ui/chat_view/composer/attach_menu.h"

#include <algorithm>
#include <array>
#include <limits>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "src/models/clock.h"
#include "src/models/white_space.h"
#include "src/ui/chat_local/chat_cache.h"
#include "src/ui/chat_messages_api/outbox.h"
#include "src/ui/chat_messages_api/outbox_drain.h"
#include "src/ui/chat_view/composer/location_share.h"
#include "src/ui/components/icons.h"
#include "src/ui/media_upload/attachment_texts.h"
#include "src/ui/pin_gate/pin_gate.h"
#include "src/ui/state/identity/session_tasks.h"
#include "src/ui/state/self_notes_sync/self_notes.h"
#include "src/ui/state/toast/toast.h"
#include "veltra/spawn.h"
#include "veltra/vdom/html.h"

namespace tavik::chat_view {

namespace {

constexpr std::string_view kSelfNotesRoom = "self-notes-room";

constexpr const char* kGrid =
    "display: grid; grid-template-columns: repeat(5, minmax(0, 1fr)); gap: 0; padding: 0; background: {}; "
    "border: 1px solid {}; flex-shrink: 0; overflow: hidden;";
constexpr const char* kCell =
    "height: 54px; display: flex; flex-direction: column; align-items: center; justify-content: center; gap: "
    "3px; padding: 5px 3px; cursor: pointer; opacity: 1; color: {}; min-width: 0; border-left: {};";
constexpr const char* kLabel =
    "font-size: 9.5px; line-height: 1; color: {}; white-space: nowrap; overflow: hidden; text-overflow: "
    "ellipsis; max-width: 100%;";

struct MenuEntry {
  std::string_view label;
  components::Icon icon;
  const veltra::GlobalSignal<bool>* gate_switch;
  std::string_view accept;
};

const std::array<MenuEntry, 5>& menu_entries() {
  const auto& gates = pin_gate::OCD_GATE_SIGNALS;
  static const std::array<MenuEntry, 5> entries{{
      {"Photo/Video", components::Icon::Photo, &gates.attach_photo, "image/*,video/*"},
      {"File", components::Icon::File, &gates.send_file, ""},
      {"Location", components::Icon::MapPin, &gates.send_file, ""},
      {"Audio", components::Icon::Microphone, &gates.send_audio, "audio/*"},
      {"Contact", components::Icon::ContactCard, &gates.send_file, ""},
  }};
  return entries;
}

std::string_view accept_of(std::string_view label) {
  for (const MenuEntry& e : menu_entries()) {
    if (e.label == label) return e.accept;
  }
  return "";
}

// The switch was read when the cell rendered; the PIN hash is read now.
void on_entry_click(const MenuEntry& entry, bool switch_on, const AttachMenuProps& p) {
  p.composer.attach_menu_open.set(false);
  if (entry.label == "Contact") {
    p.composer.contact_picker_open.set(true);
    return;
  }
  if (entry.label == "Location") {
    identity::spawn_for_session(share_location_task(p));
    return;
  }
  AttachmentItem item{std::string(entry.label), p};
  if (switch_on && pin_gate::OCD_PIN_HASH.peek().has_value()) {
    pin_gate::request_pin_prompt({"Send this attachment?", "Send",
                                  pin_gate::TakeOnceAction([item] { spawn_send_picked_item(item); })});
    return;
  }
  spawn_send_picked_item(std::move(item));
}

// After the media pass: the open rows take what the pass wrote for them in
// the store (the lasting address in place of the placeholder, a failure).
void take_sent_rows(const AttachMenuProps& p, const std::string& chat_id,
                    const std::vector<std::string>& nonces) {
  const conversation::Conversation& s = p.conversation;
  if (!s.messages.alive()) return;
  const std::vector<wire::ChatMessage> stored =
      p.self_notes
          ? std::vector<wire::ChatMessage>{}
          : chat_local::load_cached_chat_messages(chat_id).value_or(std::vector<wire::ChatMessage>{});
  const auto stored_text = [&](const std::string& nonce) -> std::optional<std::string> {
    if (p.self_notes) return self_notes::self_note_text_for(nonce);
    for (const wire::ChatMessage& m : stored) {
      if (m.client_nonce() == nonce) return m.text();
    }
    return std::nullopt;
  };
  std::map<std::string, std::string, std::less<>> texts;
  for (const std::string& nonce : nonces) {
    if (std::optional<std::string> text = stored_text(nonce)) texts.emplace(nonce, std::move(*text));
  }
  // The stored list has them already; the open list is stored as it changes.
  conversation::set_outgoing_texts(s, {}, texts);
}

// The open rows still showing an upload's placeholder.
std::vector<std::string> placeholder_nonces(const conversation::Conversation& s) {
  std::vector<std::string> nonces;
  if (!s.messages.alive()) return nonces;
  for (const wire::ChatMessage& m : s.messages.peek().items) {
    if (m.text().starts_with(api::kPendingMediaMarker)) nonces.push_back(m.client_nonce());
  }
  return nonces;
}

// The row goes into the open list, or into the stored list once the view
// is gone (the chooser may have outlived it).
void append_placeholder(const AttachMenuProps& p, const std::string& chat_id, const std::string& body,
                        const std::string& nonce) {
  const conversation::Conversation& s = p.conversation;
  const std::int64_t now_ms = models::now_unix_ms();
  const bool shown = s.messages.alive();
  // Earlier picks whose upload ended meanwhile take their stored text
  // first: the save below would otherwise put their placeholders back over
  // what the outbox wrote (a second file picked while the first uploads).
  if (shown && !p.self_notes) take_sent_rows(p, chat_id, placeholder_nonces(s));
  conversation::append_outgoing(s, p.self_notes ? std::string_view() : std::string_view(chat_id),
                                conversation::optimistic_record(0, body, std::nullopt, nonce, now_ms),
                                now_ms);
  if (shown && !p.self_notes) chat_local::save_chat_messages_local(chat_id, s.messages.peek().items);
}

}  // namespace

std::string attachment_size_text(std::uint64_t bytes) {
  return media_upload::byte_size_text(
      static_cast<std::int64_t>(std::min<std::uint64_t>(bytes, std::numeric_limits<std::int64_t>::max())));
}

std::string attachment_display_name(std::string_view file_name, std::string_view mime) {
  if (models::trim_white_space(file_name).empty())
    return std::string(media_upload::attachment_kind_word(mime));
  std::string name;
  name.reserve(file_name.size());
  for (const char c : file_name) {
    if (c == '[' || c == ']') continue;
    name.push_back(c == '|' ? '-' : c);
  }
  return name;
}

std::string pending_media_body(const media_upload::PendingAttachment& file) {
  return fmt::format("{}{}|{}|{}|{}|{}]", api::kPendingMediaMarker, file.id, file.mime,
                     attachment_display_name(file.file_name, file.mime), attachment_size_text(file.byte_size),
                     file.preview_url.value_or(""));
}

veltra::Element AttachMenu(const AttachMenuProps& p) {
  using namespace veltra::html;
  if (p.hidden) return veltra::empty();
  std::vector<veltra::Element> cells;
  bool first = true;
  for (const MenuEntry& entry : menu_entries()) {
    const bool switch_on = entry.gate_switch->read();
    cells.push_back(
        div({attr("data-attach-entry", entry.label),
             style(fmt::format(kCell, "#DBDEE1", first ? "none" : "1px solid var(--tc-separator)")),
             on_click([&entry, switch_on, p] { on_entry_click(entry, switch_on, p); })},
            span({dangerous_inner_html(components::icon(entry.icon, {.size = 22, .stroke_width = "1.9"}))}),
            span({style(fmt::format(kLabel, "#949BA4"))}, entry.label)));
    first = false;
  }
  return div(
      {attr("data-app-test", "attach-menu"), style(fmt::format(kGrid, "#232428", "var(--tc-separator)"))},
      std::move(cells));
}

void spawn_send_picked_item(AttachmentItem item) {
  identity::spawn_for_session(send_attachment_task(std::move(item)));
}

veltra::Task<void> send_attachment_task(AttachmentItem item) {
  const bool compress = item.label == "Photo/Video";
  const media_upload::StagedFiles staged =
      co_await media_upload::stage_picked_files(std::string(accept_of(item.label)));
  if (!staged) {
    if (staged.error() != "cancelled") toast::show_toast("Upload failed: " + staged.error());
    co_return;
  }
  const AttachMenuProps& p = item.props;
  // The key the chat's stores use (a DM's room once known).
  const std::string chat_id = p.conversation.chat_key.alive() ? p.conversation.chat_key.peek() : p.chat_id;
  for (const media_upload::PendingAttachment& file : *staged) {
    const std::string body = pending_media_body(file);
    append_placeholder(p, chat_id, body, file.id);
    store::OutboxEntry entry;
    entry.set_nonce(file.id);
    entry.set_body(fmt::format("{}{}]", api::kPendingMediaMarker, file.id));
    entry.set_queued_at_ms(models::now_unix_ms());
    if (compress) entry.set_attach_compress(true);
    if (p.self_notes) {
      self_notes::add_self_note_record(body, p.chat_id, file.id);
      entry.set_channel_id(std::string(kSelfNotesRoom));
      entry.set_kind(std::string(self_notes::self_note_origin(p.chat_id)));
    } else {
      entry.set_channel_id(chat_id);
    }
    api::outbox_add(std::move(entry));
  }
  if (staged->empty()) co_return;
  co_await api::drain_outbox();
  // Every open placeholder, not only this pick's: a pass that took a later
  // pick too ends for both tasks at once, and the first to update the rows
  // has the view save its list over what the pass stored for the other.
  take_sent_rows(p, chat_id, placeholder_nonces(p.conversation));
}

}  // namespace tavik::chat_view
