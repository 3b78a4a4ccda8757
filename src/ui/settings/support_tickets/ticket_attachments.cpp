/*
 * Takes picked files through staging, upload and registration, keeping each one's progress in its
 * entry of the signal list. Entries are found by id after every wait, because the user may remove
 * them or leave the page while a task is suspended. A failure either sets `waiting`, which the
 * loop in upload_ticket_attachments picks up, or leaves a reason for the user to act on. Staged
 * files that are dropped, removed or discarded are deleted in a session task, so the deletion does
 * not depend on the page.
 */
#include "src/ui/settings/support_tickets/ticket_attachments.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "src/models/clock.h"
#include "src/ui/chat_messages_api/media_blob_url.h"
#include "src/ui/chat_messages_api/media_failure_reason.h"
#include "src/ui/media_upload/attachment_texts.h"
#include "src/ui/media_upload/staging_db.h"
#include "src/ui/media_upload/upload/upload_preparation.h"
#include "src/ui/state/identity/session_tasks.h"
#include "src/ui/state/toast/toast.h"
#include "veltra/logging.h"
#include "veltra/spawn.h"
#include "veltra/time.h"

namespace tavik::support_tickets {

namespace {

TicketMediaOps page_ops() {
  return {
      .stage = [](std::string accept) { return media_upload::stage_picked_files(std::move(accept)); },
      .prepare =
          [](std::string id, bool compress) {
            return media_upload::prepare_upload_bytes(std::move(id), compress, {});
          },
      .delete_raw = [](std::string id) { return media_upload::delete_attach_raw(std::move(id)); },
  };
}

std::optional<TicketMediaOps>& replaced_ops() {
  static std::optional<TicketMediaOps> ops;
  return ops;
}

// The replacement is looked up on each call, so a test can swap the operations between two steps;
// the page's own set is built once.
const TicketMediaOps& ops() {
  static const TicketMediaOps page = page_ops();
  return replaced_ops() ? *replaced_ops() : page;
}

auto logger() { return veltra::log::logger("support_tickets"); }

// Applies `change` to the entry with that id, when the list still holds it.
template <typename F>
void with_entry(const veltra::Signal<Attachments>& list, const std::string& id, F&& change) {
  // The list may have gone during a wait, so this comes before any access to it.
  if (!list.alive()) return;
  const Attachments& entries = list.peek();
  // Looking first with peek avoids a mutation, and so a needless redraw, when the entry is no
  // longer there.
  if (std::none_of(entries.begin(), entries.end(), [&](const auto& e) { return e.id == id; })) return;
  list.with_mut([&](Attachments& all) {
    for (auto& entry : all) {
      if (entry.id == id) change(entry);
    }
  });
}

void start_again(PendingTicketAttachment& entry) {
  entry.uploading = true;
  entry.status.reset();
  entry.waiting = false;
}

// Takes the ids by value: they live in the coroutine frame, while a reference could outlast the
// caller's vector.
veltra::Task<void> delete_one_after_another(std::vector<std::string> ids) {
  for (auto& id : ids) co_await ops().delete_raw(std::move(id));
}

void delete_staged(std::vector<std::string> ids) {
  if (ids.empty()) return;
  identity::spawn_for_session(delete_one_after_another(std::move(ids)));
}

}  // namespace

// The prefix includes the slash, so "image/png" gives "image", while "imagery" or an empty type
// gives "file".
std::string_view ticket_attachment_kind(std::string_view mime) {
  if (mime.starts_with("image/")) return "image";
  if (mime.starts_with("video/")) return "video";
  return "file";
}

// Adds all entries at once, then uploads them one by one. The task therefore ends only after the
// last upload has succeeded or failed.
veltra::Task<void> pick_ticket_attachments(veltra::Signal<Attachments> list, PickMode mode) {
  const bool media = mode == PickMode::Media;
  const media_upload::StagedFiles picked = co_await ops().stage(media ? "image/*,video/*" : "");
  if (!picked) {
    // Closing the picker is not an error, so it ends without a warning or toast.
    if (picked.error() != "cancelled") {
      logger()->warn("ticket attachment picker failed: {}", picked.error());
      toast::show_toast("Couldn't open that attachment.");
    }
    co_return;
  }
  // The picker can stay open longer than the page. The files are already staged by then, and no
  // entry would ever refer to them, so they are deleted.
  if (!list.alive()) {
    std::vector<std::string> all;
    for (const auto& file : *picked) all.push_back(file.id);
    delete_staged(std::move(all));
    co_return;
  }
  const std::size_t staged = list.peek().size();
  // The comparison guards the unsigned subtraction, which would wrap to a huge number if the list
  // were over the limit.
  const std::size_t room = staged < kMaxTicketAttachments ? kMaxTicketAttachments - staged : 0;
  if (picked->size() > room) toast::show_toast("You can attach up to 10 files.");
  std::vector<std::string> kept;
  std::vector<std::string> dropped;
  const std::int64_t now = models::now_unix_ms();
  Attachments added;
  for (const auto& file : *picked) {
    // The first files picked win: with room for 3 and 5 picked, three are added and the last two
    // go to `dropped`.
    if (added.size() >= room) {
      dropped.push_back(file.id);
      continue;
    }
    PendingTicketAttachment entry;
    entry.id = file.id;
    entry.mime = file.mime.empty() ? "application/octet-stream" : file.mime;
    entry.name = media_upload::attachment_kind_label(file.file_name, entry.mime);
    entry.preview_url = file.preview_url;
    // Clamped before the cast, because a size above the signed maximum would turn negative.
    entry.byte_size = static_cast<std::int64_t>(
        std::min<std::uint64_t>(file.byte_size, std::numeric_limits<std::int64_t>::max()));
    entry.staged_at_ms = now;
    entry.compress = media;
    // Marked as uploading before its turn comes, so the retry loop does not take an entry that is
    // still queued here.
    entry.uploading = true;
    kept.push_back(file.id);
    added.push_back(std::move(entry));
  }
  if (!added.empty()) {
    list.with_mut([&](Attachments& entries) {
      for (auto& entry : added) entries.push_back(std::move(entry));
    });
  }
  delete_staged(std::move(dropped));
  for (auto& id : kept) co_await upload_ticket_attachment(list, std::move(id));
}

// Does nothing when the entry has been removed, which makes it harmless to call with an id
// collected earlier. `found` is a copy, so its settings stay valid while the list changes during
// the wait.
veltra::Task<void> upload_ticket_attachment(veltra::Signal<Attachments> list, std::string id) {
  std::optional<PendingTicketAttachment> found;
  if (list.alive()) {
    for (const auto& entry : list.peek()) {
      if (entry.id == id) found = entry;
    }
  }
  if (!found) co_return;
  with_entry(list, id, [](PendingTicketAttachment& e) { e.uploading = true; });
  const media_upload::UploadResult result = co_await ops().prepare(id, found->compress);
  if (!result) {
    logger()->warn("ticket attachment upload failed: {}", result.error().message);
    const std::optional<std::string> reason = api::describe_upload_failure(result.error().message);
    with_entry(list, id, [&](PendingTicketAttachment& e) {
      e.status = reason ? "Upload failed \u2014 " + *reason : std::string(kWaitingForConnection);
      // A failure with a describable reason is final until the user retries: the status names it
      // and `waiting` is false. Without a reason it counts as a connection problem and is tried
      // again by the loop.
      e.waiting = !reason;
      e.uploading = false;
    });
    co_return;
  }
  // The server's answer is checked before it is stored, using the same function that later decides
  // whether an attachment can be shown.
  const std::optional<std::string> url = api::media_blob_url(result->url, result->content_hash);
  if (!url) {
    logger()->warn("ticket attachment register returned an invalid read URL");
    with_entry(list, id, [](PendingTicketAttachment& e) {
      e.status = "Upload response was invalid. Tap Retry.";
      e.waiting = true;
      e.uploading = false;
    });
    co_return;
  }
  // If the entry was removed during the upload, with_entry finds nothing and the result is
  // dropped.
  with_entry(list, id, [&](PendingTicketAttachment& e) {
    wire::TicketAttachment uploaded;
    uploaded.set_url(*url);
    uploaded.set_kind(std::string(ticket_attachment_kind(e.mime)));
    uploaded.set_name(e.name);
    uploaded.set_size(e.byte_size);
    uploaded.set_content_hash(result->content_hash);
    uploaded.set_mime(e.mime);
    e.uploaded = std::move(uploaded);
    e.status.reset();
    e.waiting = false;
    e.uploading = false;
  });
}

// The entry is reset before the task is spawned, so the old error disappears at once and the loop
// sees it as uploading.
void retry_ticket_attachment(const veltra::Signal<Attachments>& list, const std::string& id) {
  with_entry(list, id, start_again);
  veltra::spawn(upload_ticket_attachment(list, id));
}

void remove_ticket_attachment(const veltra::Signal<Attachments>& list, const std::string& id) {
  bool removed = false;
  list.with_mut([&](Attachments& entries) {
    removed = std::erase_if(entries, [&](const PendingTicketAttachment& e) { return e.id == id; }) > 0;
  });
  // Only an id that was really in the list has its staged file deleted, so a second call does
  // nothing.
  if (removed) delete_staged({id});
}

// Runs until either list is gone, sleeping before each pass. Entries that failed for a named
// reason are not waiting and are skipped.
veltra::Task<void> upload_ticket_attachments(TicketsState s) {
  for (;;) {
    co_await veltra::sleep(kAttachmentRetryMs);
    if (!s.new_attachments.alive() || !s.reply_attachments.alive()) co_return;
    // Collected from both lists first, then taken in order.
    std::vector<std::pair<veltra::Signal<Attachments>, std::string>> due;
    // Ids are collected beforehand because the uploads below suspend, and the lists may change
    // meanwhile; iterating over them across a wait would be invalid.
    for (const auto& list : {s.new_attachments, s.reply_attachments}) {
      for (const auto& entry : list.peek()) {
        if (entry.waiting && !entry.uploading) due.emplace_back(list, entry.id);
      }
    }
    for (auto& [list, id] : due) {
      bool uploaded = false;
      with_entry(list, id, [&](PendingTicketAttachment& e) {
        uploaded = e.uploaded.has_value();
        // An entry that already has its uploaded attachment only needs its waiting state cleared,
        // not a second upload.
        if (uploaded) {
          e.status.reset();
          e.waiting = false;
        } else {
          start_again(e);
        }
      });
      // If the entry has vanished, `uploaded` is still false, and the call returns without
      // uploading.
      if (!uploaded) co_await upload_ticket_attachment(list, std::move(id));
    }
  }
}

// For entries already taken out of their list: it deletes their staged files and touches no
// signal.
void discard_ticket_attachments(Attachments entries) {
  std::vector<std::string> ids;
  for (auto& entry : entries) ids.push_back(std::move(entry.id));
  delete_staged(std::move(ids));
}

namespace testing {
void set_ticket_media_ops(TicketMediaOps ops) { replaced_ops() = std::move(ops); }
void reset_ticket_media_ops() { replaced_ops().reset(); }
}  // namespace testing

}  // namespace tavik::support_tickets
