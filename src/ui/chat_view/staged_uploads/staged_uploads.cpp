#include "src/ui/chat_view/staged_uploads/staged_uploads.h"

#include "src/models/clock.h"
#include "src/ui/chat_messages_api/outbox.h"
#include "src/ui/media_upload/staging_db.h"
#include "veltra/spawn.h"

namespace tavik::chat_view {

std::string pending_avatar_body(std::string_view upload_id) {
  std::string body(api::kPendingAvatarMarker);
  body.append(upload_id).push_back(']');
  return body;
}

void pending_avatar_marker(std::string_view upload_id, std::string_view chat_id) {
  store::OutboxEntry entry;
  entry.set_nonce(std::string(upload_id));
  entry.set_channel_id(std::string(chat_id));
  entry.set_body(pending_avatar_body(upload_id));
  entry.set_queued_at_ms(models::now_unix_ms());
  entry.set_attach_compress(true);
  api::outbox_add(std::move(entry));
}

void retarget_staged_group_photo(std::string_view upload_id, std::string_view chat_id) {
  api::OUTBOX.change([&](api::OutboxList& list) {
    bool changed = false;
    for (store::OutboxEntry& e : list.entries) {
      if (e.nonce() != upload_id || e.channel_id() == chat_id) continue;
      e.set_channel_id(std::string(chat_id));
      changed = true;
    }
    return changed;
  });
}

void discard_staged_group_photo(std::string_view upload_id) {
  api::outbox_remove_matching(upload_id);
  veltra::spawn_detached(media_upload::delete_attach_raw(std::string(upload_id)));
}

bool is_preview_image_source(std::string_view url) {
  return url.starts_with("data:image/") || url.starts_with("blob:") || url.starts_with("appmedia:");
}

}  // namespace tavik::chat_view
