/*
 * Keeps one process-wide set of callbacks for the send path. Installing replaces the whole set, so
 * a callback left empty in the new one is dropped, and readers get a reference to the live set,
 * not a copy.
 */
#include "src/ui/chat_messages_api/send_path_services.h"

#include <utility>
#include "veltra/hook_registry.h"

namespace tavik::api {

namespace {
SendPathServices& slot() {
  // Built on the first call, so the registration below can take its address at any point of
  // start-up.
  static SendPathServices services;
  return services;
}
}  // namespace

void install_send_path_services(SendPathServices services) { slot() = std::move(services); }

const SendPathServices& send_path_services() { return slot(); }

VELTRA_REGISTER_HOOKS(SendPathServices, &slot(), is_resolvable_provisional_dm_id, resolve_dm_channel,
                      show_toast, forget_dm_genesis, self_note_text_for, update_self_note_text,
                      set_self_note_server_id, queue_refresh_tick, dm_audit_facts, note_group_locked,
                      apply_photo, mark_send_refused, settle_accepted_send);

namespace testing {
void reset_send_path_services() { slot() = {}; }
}  // namespace testing

}  // namespace tavik::api
