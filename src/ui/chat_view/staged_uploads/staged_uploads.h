#pragma once
// Pictures waiting in the page to be uploaded: a staged picture is queued in
// the outbox under a placeholder body, so that the outbox drain uploads and
// applies it later, also after a restart; a discarded one leaves the outbox
// and the page's staging store. Main thread only.

#include <string>
#include <string_view>

namespace tavik::chat_view {

// The placeholder body of a staged picture: "[pending-avatar:" + id + "]".
std::string pending_avatar_body(std::string_view upload_id);

// Queues the staged picture `upload_id` for its owner `chat_id` ("avatar-self",
// "group-photo:" + a group id, "new-group-form"): its nonce the upload id,
// its body the placeholder, to be compressed, queued now, and starts a drain
// at once for an owner the drain uploads for (the own avatar, an existing
// group). A second queue of the same id keeps the first entry.
void pending_avatar_marker(std::string_view upload_id, std::string_view chat_id);

// Moves the queued entry of `upload_id` to the owner `chat_id` (a new
// group's "group-photo:" + id), saves the outbox and starts a drain; nothing
// when the entry is gone.
void retarget_staged_group_photo(std::string_view upload_id, std::string_view chat_id);

// Removes the queued entries of `upload_id` and starts deleting its staged
// bytes; returns without waiting for the deletion.
void discard_staged_group_photo(std::string_view upload_id);

// Whether a picked photo's address may be a preview's source: a page-local
// image ("data:image/", "blob:", "appmedia:").
bool is_preview_image_source(std::string_view url);

}  // namespace tavik::chat_view
