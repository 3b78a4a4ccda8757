/*
 * Keeps the installed media backend in one slot shared by the whole program and deletes an entry's
 * staged bytes through it. The slot starts out empty, so code that asks for the backend must
 * handle null.
 */
#include "src/ui/chat_messages_api/outbox_media.h"

#include <utility>
#include "veltra/hook_registry.h"

namespace tavik::api {

namespace {
std::optional<OutboxMediaBackend>& backend_slot() {
  static std::optional<OutboxMediaBackend> slot;
  return slot;
}
}  // namespace

void install_outbox_media_backend(OutboxMediaBackend backend) { backend_slot() = std::move(backend); }

VELTRA_REGISTER_HOOKS(OutboxMediaBackend, outbox_media_backend(), read_staged, delete_outbox_media,
                      delete_attach_raw, store_resume_token, upload);

const OutboxMediaBackend* outbox_media_backend() {
  const auto& slot = backend_slot();
  return slot ? &*slot : nullptr;
}

// Taken by value so that the coroutine's frame keeps the nonce alive across both awaits. Without a
// backend nothing is deleted; an empty function is skipped, because calling it would throw.
veltra::Task<void> delete_staged_bytes(store::OutboxEntry entry) {
  const OutboxMediaBackend* backend = outbox_media_backend();
  if (!backend) co_return;
  // Copies: the closures must outlive the tasks they start.
  auto remove_staged = backend->delete_attach_raw;
  auto remove_queued = backend->delete_outbox_media;
  if (remove_staged) co_await remove_staged(entry.nonce());
  if (remove_queued) co_await remove_queued(entry.nonce());
}

namespace testing {
void reset_outbox_media_backend() { backend_slot().reset(); }
}  // namespace testing

}  // namespace tavik::api
