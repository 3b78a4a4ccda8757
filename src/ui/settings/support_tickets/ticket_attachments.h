#pragma once
// The attachments of the ticket composers: picking files into a composer's
// staged list (at most 10), uploading them to the media service one after
// another (one upload at a time across both composers), the strip's Retry
// and remove, the overlay's 4-second retry pass of entries that failed for
// want of a connection, and the deletion of the staged bytes of every entry
// that leaves without being sent. Every write to an entry finds it again by
// id, so an entry removed meanwhile is left alone. Main thread only.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "src/ui/media_upload/staged_attachments.h"
#include "src/ui/media_upload/upload/upload_records.h"
#include "src/ui/settings/support_tickets/tickets_state.h"
#include "veltra/task.h"
#include "veltra/vdom/signal.h"

namespace tavik::support_tickets {

inline constexpr std::size_t kMaxTicketAttachments = 10;
inline constexpr std::int64_t kAttachmentRetryMs = 4000;
inline constexpr std::string_view kWaitingForConnection = "Waiting for connection";

// The page's media operations the attachments run on.
struct TicketMediaOps {
  std::function<veltra::Task<media_upload::StagedFiles>(std::string accept)> stage;
  std::function<veltra::Task<media_upload::UploadResult>(std::string id, bool compress)> prepare;
  std::function<veltra::Task<void>(std::string id)> delete_raw;
};

// "Photo/Video" takes pictures and videos and compresses them; "File" takes
// any file as it is.
enum class PickMode { Media, File };

// Runs the picker and stages what it returns: a cancel is silent, another
// failure logs and shows "Couldn't open that attachment.". Files past the
// 10th staged are dropped with one "You can attach up to 10 files." and
// their bytes deleted; the kept ones are appended and uploaded in order.
veltra::Task<void> pick_ticket_attachments(veltra::Signal<Attachments> list, PickMode mode);

// Uploads one staged entry: it ends uploaded, or with a status ("Upload
// failed — " and the reason for a failure that cannot be mended, else
// "Waiting for connection" and the waiting mark).
veltra::Task<void> upload_ticket_attachment(veltra::Signal<Attachments> list, std::string id);

// The strip's Retry: clears the entry's status and uploads it again.
void retry_ticket_attachment(const veltra::Signal<Attachments>& list, const std::string& id);
// The strip's remove: drops the entry and deletes its staged bytes.
void remove_ticket_attachment(const veltra::Signal<Attachments>& list, const std::string& id);

// Every 4 seconds, for as long as the overlay lives: the entries of both
// composers that wait for a connection and are not uploading go again (an
// already uploaded one only loses its marks).
veltra::Task<void> upload_ticket_attachments(TicketsState s);

// Deletes the staged bytes of entries that leave without being sent, one
// after another, in a task that outlives the caller.
void discard_ticket_attachments(Attachments entries);

// The kind a delivered attachment records for a type.
std::string_view ticket_attachment_kind(std::string_view mime);

namespace testing {
// Replaces the page's operations until reset_ticket_media_ops.
void set_ticket_media_ops(TicketMediaOps ops);
void reset_ticket_media_ops();
}  // namespace testing

}  // namespace tavik::support_tickets
