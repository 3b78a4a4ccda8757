/*
 * Lists the accepted friends in a bottom sheet and turns a tapped row into an introduction
 * message. The entries come from the friend set joined with the profile cache; each row carries a
 * ContactShareItem with the share name, the handle and the menu's props. A tap goes to
 * on_row_click, which may ask for a PIN first, then to record_contact_share, which closes the
 * sheet and calls append_and_send_shared. That last step adds the outgoing row before it calls
 * on_shared_send, so the row's local id can travel with the send.
 */
#include "src/ui/chat_view/composer/contact_picker.h"

#include <cctype>
#include <set>
#include <utility>

#include <fmt/format.h>

#include "src/models/clock.h"
#include "src/models/white_space.h"
#include "src/ui/chat_local/chat_cache.h"
#include "src/ui/chat_messages_api/account/profile_cache.h"
#include "src/ui/chat_messages_api/send_chat.h"
#include "src/ui/components/avatar/avatar.h"
#include "src/ui/contact_card/friend_state/friend_sets.h"
#include "src/ui/pin_gate/pin_gate.h"
#include "veltra/spawn.h"
#include "veltra/vdom/html.h"

namespace tavik::chat_view {

namespace {

// One layer below the sheet's 5100: a tap on the sheet does not reach the backdrop, while a tap
// beside it closes the picker.
constexpr const char* kBackdrop = "position: absolute; inset: 0; z-index: 5099; background: transparent;";
constexpr const char* kSheet =
    "position: absolute; left: 0; right: 0; bottom: 0; z-index: 5100; max-height: 60vh; display: flex; "
    "flex-direction: column; background: {}; color: {}; border-top: 0.5px solid {}; border-radius: 12px 12px "
    "0 "
    "0; box-shadow: 0 -8px 24px rgba(0,0,0,0.35); padding-bottom: var(--safe-area-bottom-effective, "
    "env(safe-area-inset-bottom, 0px));";
constexpr const char* kHeader =
    "height: 44px; display: flex; align-items: center; gap: 12px; padding: 0 16px; border-bottom: 0.5px "
    "solid "
    "{}; flex-shrink: 0;";
constexpr const char* kTitle = "flex: 1; font-size: 16px; font-weight: 600;";
constexpr const char* kClose =
    "font-size: 13px; color: var(--tc-accent); cursor: pointer; font-weight: 600; padding: 8px 0;";
constexpr const char* kBody = "flex: 1; overflow-y: auto;";
constexpr const char* kHint =
    "padding: 10px 16px 8px; font-size: 11.5px; line-height: 1.4; color: {}; border-bottom: 0.5px solid {};";
constexpr const char* kEmpty =
    "padding: 24px 16px; text-align: center; font-size: 13px; color: {}; line-height: 1.5;";
constexpr const char* kRow =
    "display: flex; align-items: center; gap: 12px; padding: 10px 16px; cursor: pointer; border-bottom: "
    "0.5px "
    "solid {};";
constexpr const char* kRowText = "flex: 1; min-width: 0;";
constexpr const char* kRowName = "font-size: 14px; font-weight: 600; color: {};";
constexpr const char* kRowHandle = "font-size: 12px; color: {};";

constexpr std::string_view kHintText =
    "Sharing a contact card sends the contact's @username only — never their phone number. Your friend can "
    "message them directly: because you're a mutual connection, the share bypasses the contact's DM / "
    "friend-request-by-username setting — a mutual friend is treated like an introduction.";
constexpr std::string_view kNoFriends =
    "No friends yet. Add friends from Home → Add Friend, then you can share them here.";

std::string lower_ascii(std::string_view text) {
  std::string out(text);
  // std::tolower accepts only unsigned char values and EOF, so the bytes of UTF-8 characters,
  // negative where char is signed, are cast first.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// The name a share gives: the cached profile's name for the handle when
// there is one, else the listed name.
std::string share_name_for(const std::string& name, const std::string& handle) {
  // substr(1) drops the "@", so the handle must not be empty; the entries' handles always start
  // with one. A cached display name that is blank after trimming does not replace the listed name.
  if (const auto profile = api::cached_profile_lookup(std::string_view(handle).substr(1))) {
    const std::string_view shown = models::trim_white_space(profile->display_name());
    if (!shown.empty()) return std::string(shown);
  }
  return name;
}

void on_row_click(ContactShareItem item) {
  // The action owns a copy of the item, since the answer to the prompt comes later. Without the
  // return the share would also go out at once, before any PIN was given.
  if (pin_gate::pin_gate_applies(pin_gate::OCD_GATE_SIGNALS.send_contact)) {
    pin_gate::request_pin_prompt(
        {"Send this contact?", "Send", pin_gate::TakeOnceAction([item] { record_contact_share(item); })});
    return;
  }
  record_contact_share(item);
}

}  // namespace

std::string contact_handle(std::string_view name) {
  std::string handle;
  bool pending_gap = false;
  for (const char c : name) {
    const auto u = static_cast<unsigned char>(c);
    // std::isalnum depends on the locale, so the check against 0x80 keeps the handle ASCII.
    if (std::isalnum(u) && u < 0x80) {
      // A gap is written only when another letter or digit follows, so none can end the handle,
      // and the empty check keeps one from starting it. " Ana - Lee." gives "@ana_lee".
      if (pending_gap && !handle.empty()) handle.push_back('_');
      pending_gap = false;
      handle.push_back(static_cast<char>(std::tolower(u)));
    } else if (c == ' ' || c == '\t' || c == '_' || c == '-' || c == '.') {
      // Other characters are dropped without making a gap, so "O'Neil" gives "@oneil". A name with
      // no ASCII letter or digit gives "@" alone.
      pending_gap = true;
    }
  }
  return "@" + handle;
}

std::string contact_share_text(std::string_view share_name, std::string_view handle) {
  return fmt::format(
      "📇 Shared contact: {} ({})\nYou can message them or add them directly — this introduction bypasses "
      "their "
      "@username DM/friend setting.",
      share_name, handle);
}

std::vector<PickerContact> contact_picker_entries() {
  std::vector<PickerContact> entries;
  std::set<std::string> seen;
  for (const std::string& account : friend_state::ACCEPTED_FRIENDS.read()) {
    if (friend_state::is_deleted_friend(account)) continue;
    const auto profile = api::cached_profile(account);
    if (!profile) continue;
    // For example, " @@ana " is trimmed and stripped to "ana", and the handle becomes "@ana".
    std::string_view user_name = models::trim_white_space(profile->username());
    while (user_name.starts_with('@')) user_name.remove_prefix(1);
    std::string_view name = models::trim_white_space(profile->display_name());
    if (name.empty()) name = user_name;
    // The empty check runs first, so a nameless profile leaves nothing in `seen`. Of "Ana" and
    // "ana" the one that comes first in the friend set is listed.
    if (name.empty() || !seen.insert(lower_ascii(name)).second) continue;
    // The user name is what the recipient's tap looks up.
    std::string handle = user_name.empty() ? contact_handle(name) : "@" + std::string(user_name);
    entries.push_back({std::string(name), std::move(handle)});
  }
  return entries;
}

std::vector<std::string> contact_picker_names() {
  std::vector<std::string> names;
  // Each name can be moved out because the vector is a temporary that lives until the loop ends.
  for (PickerContact& entry : contact_picker_entries()) names.push_back(std::move(entry.name));
  return names;
}

void append_and_send_shared(const AttachMenuProps& p, std::string text) {
  const conversation::Conversation& s = p.conversation;
  // False once the view's signals are gone; after that chat_key must not be read, and the chat id
  // in the props takes its place.
  const bool shown = s.messages.alive();
  const std::int64_t now_ms = models::now_unix_ms();
  const std::string nonce = api::new_client_nonce();
  // A place chosen after the chat was left still goes out: its record joins
  // the chat's stored list, which the send's answer settles.
  if (!shown && !p.self_notes && p.chat_id.empty()) return;
  // The record and the send below share one nonce and one time stamp is used for the whole row.
  // The own notes pass an empty chat id.
  const std::uint32_t id = conversation::append_outgoing(
      s, p.self_notes ? std::string_view() : std::string_view(p.chat_id),
      conversation::optimistic_record(0, text, std::nullopt, nonce, now_ms), now_ms);
  // Own notes send with local_id 0 and the props' chat id, and the id from append_outgoing is not
  // used.
  if (p.self_notes) {
    p.on_shared_send(
        SharedSend{.body = std::move(text), .nonce = nonce, .chat_id = p.chat_id, .local_id = 0});
    return;
  }
  p.on_shared_send(SharedSend{.body = std::move(text),
                              .nonce = nonce,
                              .chat_id = shown ? s.chat_key.peek() : p.chat_id,
                              .local_id = id});
}

void record_contact_share(const ContactShareItem& item) {
  std::string text = contact_share_text(item.share_name, item.handle);
  // After a PIN prompt the composer may already be gone, so the signal is written only while it is
  // alive. The share goes out either way.
  if (item.props.composer.contact_picker_open.alive()) item.props.composer.contact_picker_open.set(false);
  append_and_send_shared(item.props, std::move(text));
}

veltra::Element ContactPicker(const AttachMenuProps& p) {
  using namespace veltra::html;
  // The value is dropped. The read ties this render to the cache version, since names and handles
  // below come from cached profiles.
  api::PROFILE_CACHE_VERSION.read();
  const auto close = [open = p.composer.contact_picker_open] { open.set(false); };
  std::vector<veltra::Element> body;
  body.push_back(div({style(fmt::format(kHint, "#949BA4", "var(--tc-separator)"))}, kHintText));
  const std::vector<PickerContact> contacts = contact_picker_entries();
  if (contacts.empty()) body.push_back(div({style(fmt::format(kEmpty, "#949BA4"))}, kNoFriends));
  for (const auto& [name, handle] : contacts) {
    // The row shows the listed name, while the message uses the name from share_name_for; the two
    // can differ.
    ContactShareItem item{share_name_for(name, handle), handle, p};
    // The name can serve as the key because contact_picker_entries lists no name twice.
    body.push_back(
        div({key("contact-" + name), attr("data-contact-row", name),
             style(fmt::format(kRow, "var(--tc-separator)")), on_click([item] { on_row_click(item); })},
            veltra::component(components::Avatar, {.name = name, .size = 36}),
            div({style(kRowText)}, div({style(fmt::format(kRowName, "#DBDEE1"))}, name),
                div({style(fmt::format(kRowHandle, "#949BA4"))}, handle))));
  }
  return veltra::fragment(
      {div({attr("data-app-test", "contact-picker-backdrop"), style(kBackdrop), on_click(close)}),
       div({attr("data-app-test", "contact-picker"),
            style(fmt::format(kSheet, "var(--tc-input-bg)", "#DBDEE1", "var(--tc-separator)"))},
           div({style(fmt::format(kHeader, "var(--tc-separator)"))}, div({style(kTitle)}, "Share a contact"),
               div({attr("data-app-test", "contact-picker-close"), style(kClose), on_click(close)}, "Close")),
           div({style(kBody)}, std::move(body)))});
}

}  // namespace tavik::chat_view
