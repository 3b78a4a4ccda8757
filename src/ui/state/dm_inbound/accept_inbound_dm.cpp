#include "src/ui/state/dm_inbound/accept_inbound_dm.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "client_store/deferred_writes.h"
#include "src/models/account_number.h"
#include "src/models/chat_ids.h"
#include "src/models/clock.h"
#include "src/ui/body_markers/audit_line.h"
#include "src/ui/chat_local/chat_cache.h"
#include "src/ui/chat_view/history_sync/dm_channel_tasks.h"
#include "src/ui/state/dm_inbound/dm_inbound_services.h"
#include "src/ui/state/dm_inbound/record_inbound_dm_message.h"
#include "src/ui/state/identity/session_tasks.h"
#include "src/ui/state/inbound_dm_records/received_dm_channels.h"
#include "src/ui/state/user_state_sync/user_state_push.h"
#include "veltra/spawn.h"

namespace tavik::dm_inbound {

namespace {

using inbound_dm_records::RECEIVED_DM_CHANNELS;
using inbound_dm_records::ReceivedDmRecord;

// True when it changed the entry.
bool take_last_contact(ReceivedDmRecord& entry, std::int64_t now, std::string_view body,
                       std::int64_t message_id) {
  bool changed = false;
  if (entry.last_seen_ts() != now) {
    entry.set_last_seen_ts(now);
    changed = true;
  }
  if (!body.empty() && entry.last_body() != body) {
    entry.set_last_body(std::string(body));
    changed = true;
  }
  if (message_id != 0 && entry.last_msg_id() != message_id) {
    entry.set_last_msg_id(message_id);
    changed = true;
  }
  return changed;
}

// The earlier chat's cached messages become the new chat's when it has none.
void carry_cached_messages(std::string_view from, std::string_view to) {
  auto earlier = chat_local::load_cached_chat_messages(from);
  if (!earlier || earlier->empty()) return;
  if (auto present = chat_local::load_cached_chat_messages(to); present && !present->empty()) return;
  chat_local::save_chat_messages_local(to, std::move(*earlier));
}

}  // namespace

void accept_inbound_dm(std::string_view chat_id, std::string_view handle, std::string_view discovery_method,
                       std::string_view body, std::int64_t message_id) {
  if (!models::is_dm_chat_id(chat_id) || body_markers::starts_with_chat_audit(body)) return;
  const DmInboundServices& services = dm_inbound_services();
  if (services.is_self_account && services.is_self_account(chat_id)) return;

  const std::string_view username = handle.starts_with('@') ? handle.substr(1) : std::string_view();
  record_inbound_dm_message(chat_id, handle, username, discovery_method, body, message_id);

  // The chat list's rows are built from these very records (a message just
  // recorded makes its chat a row), so a row is no reason to stop here: only
  // the notes row would be, and a DM chat id never names it.
  const std::int64_t now = models::now_unix_ms() / 1000;
  bool added = false;
  bool changed = false;
  // Changed in place, its store deferred: the list holds every received DM
  // chat, and copying, comparing and encoding it whole cost most of a DM.
  RECEIVED_DM_CHANNELS.change([&](std::vector<ReceivedDmRecord>& list) {
    auto same_chat =
        std::ranges::find_if(list, [&](const ReceivedDmRecord& r) { return r.chat_id() == chat_id; });
    if (same_chat != list.end()) return changed = take_last_contact(*same_chat, now, body, message_id);

    if (!handle.empty()) {
      auto same_sender =
          std::ranges::find_if(list, [&](const ReceivedDmRecord& r) { return r.handle_label() == handle; });
      if (same_sender != list.end()) {
        if (!models::is_dm_chat_id(same_sender->chat_id())) {
          carry_cached_messages(same_sender->chat_id(), chat_id);
          same_sender->set_chat_id(std::string(chat_id));
          changed = true;
        }
        return changed = take_last_contact(*same_sender, now, body, message_id) || changed;
      }
    }

    ReceivedDmRecord& entry = list.emplace_back();
    entry.set_chat_id(std::string(chat_id));
    entry.set_title(std::string(handle));
    entry.set_discovery_method(std::string(discovery_method));
    entry.set_handle_label(std::string(handle));
    entry.set_last_body(std::string(body));
    entry.set_first_seen_ts(now);
    entry.set_last_seen_ts(now);
    entry.set_last_msg_id(message_id);
    return changed = added = true;
  });
  // The list is stored on every message, changed or not.
  if (!changed) {
    app_client_store::defer_key_write(inbound_dm_records::kReceivedDmChannelsKey, [] {
      inbound_dm_records::save_received_dm_channels(RECEIVED_DM_CHANNELS.peek());
    });
  }
  user_state_sync::schedule_user_state_push();
  if (!added) return;

  if (!services.lookup_dm_peer_account_number) return;
  if (auto number = services.lookup_dm_peer_account_number(chat_id); number && *number > 0) {
    // The resolution stores what it learns (the route, the DM genesis record).
    identity::spawn_for_session(history_sync::resolve_dm_for_peer_task(std::string(models::kAccountIdPrefix) +
                                                                       std::to_string(*number)));
  }
}

}  // namespace tavik::dm_inbound
