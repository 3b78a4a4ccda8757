#pragma once
// The attachment menu: the row of choices the chat view shows while its
// attach-menu flag is set. Photo/Video, File and Audio open the web engine's
// file chooser; each picked file is staged in the page, shows at once as an
// outgoing placeholder row, waits in the outbox and goes out with the
// outbox's media pass. Contact opens the contact picker. Main thread only.

#include <cstdint>
#include <string>
#include <string_view>

#include "src/ui/chat_view/composer/composer.h"
#include "src/ui/media_upload/staged_attachments.h"
#include "veltra/task.h"
#include "veltra/vdom/callback.h"
#include "veltra/vdom/element.h"

namespace tavik::chat_view {

// A click on a file entry: the entry's label and what it acts on.
struct AttachmentItem {
  std::string label;  // "Photo/Video", "File" or "Audio"
  AttachMenuProps props;
};

// Starts the send in the root scope, so that it outlives the menu.
void spawn_send_picked_item(AttachmentItem item);
// Stages the picked files and queues each; a failed staging other than a
// closed chooser shows "Upload failed: " and the reason.
veltra::Task<void> send_attachment_task(AttachmentItem item);

// "1023 B", "1.0 KB", "1.0 MB".
std::string attachment_size_text(std::uint64_t bytes);
// The name a placeholder shows: "|" as "-", no "[" or "]"; a blank name is
// "Photo", "Video" or "File" by the type.
std::string attachment_display_name(std::string_view file_name, std::string_view mime);
// The local row's placeholder: "[pending-media:" id "|" mime "|" name "|"
// size "|" preview "]".
std::string pending_media_body(const media_upload::PendingAttachment& file);

}  // namespace tavik::chat_view
