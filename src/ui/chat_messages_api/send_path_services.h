#pragma once
// What the send path needs of its neighbours that live elsewhere: the DM
// room resolution, the toast, the DM genesis lock marks, the self-note
// records, the refresh counter, where an uploaded picture goes and the open
// chat that shows a refused send. Their
// owners install them at start-up; each one missing is a no-op (a
// provisional DM chat is then not sendable, a picture waits).
// Main thread only.

#include <cstdint>
#include <expected>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "veltra/task.h"

namespace tavik::api {

// What the chat audit line of a direct message says about how it began:
// the recorded start method and the DM genesis record, with the user's own
// side. None from the source when either record is missing.
struct DmAuditFacts {
  std::string method;
  bool i_initiated = false;
  std::string own_email;
  std::string own_phone;
  std::string own_username;
  std::string peer_email;
  std::string peer_phone;
  std::string peer_username;
  // The group's name when the method is "group:" + a group id.
  std::string group_name;
};

struct SendPathServices {
  // Whether a provisional "app-id-dm:" chat id can be resolved to a room.
  std::function<bool(std::string_view chat_id)> is_resolvable_provisional_dm_id;
  // The room of such a chat (the stored route, else a resolution), or the
  // resolution error's text.
  std::function<veltra::Task<std::expected<std::string, std::string>>(std::string chat_id)>
      resolve_dm_channel;
  std::function<void(std::string_view text)> show_toast;
  // Clears the chat's lock mark and a group-lock notice shown for it.
  std::function<void(std::string_view chat_id)> forget_dm_genesis;
  // Self-note records by client nonce.
  std::function<std::optional<std::string>(std::string_view nonce)> self_note_text_for;
  std::function<void(std::string_view nonce, std::string_view text)> update_self_note_text;
  std::function<void(std::string_view nonce, std::int64_t server_message_id)> set_self_note_server_id;
  std::function<void()> queue_refresh_tick;
  std::function<std::optional<DmAuditFacts>(std::string_view chat_id)> dm_audit_facts;
  // A send refused because the channel's group is locked: marks the channel
  // locked with the refusal's text and shows the group-lock notice.
  std::function<void(std::string_view channel_id, std::string_view text)> note_group_locked;
  // Makes an uploaded picture the own avatar ("avatar-self") or a group's
  // photo ("group-photo:" + group id); false when it was not accepted.
  std::function<veltra::Task<bool>(std::string target, std::string url)> apply_photo;
  // A send that left the outbox was refused for good: the chat's open view
  // marks its row with the refusal's text (the stored list is marked by the
  // outbox itself).
  std::function<void(std::string_view chat_id, std::string_view nonce, std::string_view reason)>
      mark_send_refused;
  // A send that left the outbox was accepted as `server_id` under
  // `sent_chat_id`: its record takes the service's id, time and place, and
  // the body that was sent, in the chat's open view, else in the stored
  // list, as the chat's own send does.
  std::function<void(std::string_view chat_id, std::string_view sent_chat_id, std::string_view nonce,
                     std::int64_t server_id, std::string_view body)>
      settle_accepted_send;
};

void install_send_path_services(SendPathServices services);
const SendPathServices& send_path_services();

namespace testing {
void reset_send_path_services();
}  // namespace testing

}  // namespace tavik::api
