#include "src/ui/chat_view/staged_uploads/staged_uploads.h"

#include "src/models/clock.h"
#include "src/ui/chat_messages_api/outbox.h"
#include "src/ui/chat_messages_api/outbox_drain.h"
#include "src/ui/media_upload/staging_db.h"
#include "src/ui/state/identity/session_tasks.h"
#include "veltra/spawn.h"

namespace tavik::chat_view {

namespace {

// Whether the outbox drain uploads a picture queued for `owner` itself (the
// own avatar, an existing group's photo); the form of a group not created yet
// takes its pick back when the group exists.
bool drain_uploads_for(std::string_view owner) {
  return owner == api::kOwnAvatarTarget || (owner.starts_with(api::kGroupPhotoTargetPrefix) &&
                                            owner.size() > api::kGroupPhotoTargetPrefix.size());
}

// A picked picture is uploaded at once, as a voice note is, not at the
// background loop's next round.
void upload_staged_now(std::string_view owner) {
  if (drain_uploads_for(owner)) identity::spawn_for_session(api::drain_outbox());
}

}  // namespace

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
  upload_staged_now(chat_id);
}

void retarget_staged_group_photo(std::string_view upload_id, std::string_view chat_id) {
  bool moved = false;
  api::OUTBOX.change([&](api::OutboxList& list) {
    for (store::OutboxEntry& e : list.entries) {
      if (e.nonce() != upload_id || e.channel_id() == chat_id) continue;
      e.set_channel_id(std::string(chat_id));
      moved = true;
    }
    return moved;
  });
  if (moved) upload_staged_now(chat_id);
}

void discard_staged_group_photo(std::string_view upload_id) {
  api::outbox_remove_matching(upload_id);
  identity::spawn_for_session(media_upload::delete_attach_raw(std::string(upload_id)));
}

bool is_preview_image_source(std::string_view url) {
  return url.starts_with("data:image/") || url.starts_with("blob:") || url.starts_with("appmedia:");
}

}  // namespace tavik::chat_view
