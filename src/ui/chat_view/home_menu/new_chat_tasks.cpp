/*
 * Coroutines that wait for a photo pick or a join and then report through the signals their dialog
 * passed in. The pick publishes the preview, queues the outbox entry and hands over the staged
 * item. The join turns a refusal into error text, or closes the dialog and toasts. The view can go
 * while a join waits, so the join form's signals are written only if alive; the dialog flag and
 * the toast do not depend on the view.
 */
#include "src/ui/chat_view/home_menu/new_chat_tasks.h"

#include <utility>

#include "src/models/white_space.h"
#include "src/ui/chat_view/staged_uploads/staged_uploads.h"
#include "src/ui/groups_api/group_link_join.h"
#include "src/ui/state/group_lifecycle/group_tasks.h"
#include "src/ui/state/toast/toast.h"
#include "src/ui/state/ui_flags/ui_flags.h"
#include "veltra/logging.h"

namespace tavik::chat_view::home_menu {

namespace {

// Lowers the joining flag when the join ends, however it ends, unless the
// view that held it has gone.
struct JoiningDown {
  veltra::Signal<bool> joining;
  ~JoiningDown() {
    if (joining.alive()) joining.set(false);
  }
};

// The service's message is used unless it is blank. A cooldown without a message falls to the
// general text, and Failed gets that text even when the service sent a message.
std::string join_error_text(const groups_api::JoinGroupLinkError& error) {
  using Kind = groups_api::JoinGroupLinkError::Kind;
  const bool said = !models::trim_white_space(error.message).empty();
  switch (error.kind) {
    case Kind::Cooldown:
      if (said) return error.message;
      break;
    case Kind::LinkDisabled:
      return said ? error.message : "This group link is disabled \u2014 ask a member to invite you.";
    case Kind::InvalidLink:
      return said ? error.message : "Enter a valid group link or 10-character code.";
    case Kind::NotFound:
      return said ? error.message : "That group link was not found.";
    case Kind::Failed:
      break;
  }
  return "Couldn\u2019t join \u2014 check the link and try again.";
}

}  // namespace

veltra::Task<void> pick_new_group_photo(NewGroupPhoto photo) {
  media_upload::StagedFiles staged =
      co_await media_upload::stage_picked_image(std::string(kNewGroupPhotoInputId));
  if (!staged) {
    if (staged.error() == "cancelled") co_return;
    veltra::log::logger("chat_view")->warn("group-photo queue failed (IDB unavailable): {}", staged.error());
    toast::show_toast("Group photo failed \u2014 could not save the image on this device.");
    co_return;
  }
  if (staged->empty()) co_return;
  media_upload::PendingAttachment item = std::move(staged->front());
  // The preview address and the id are read from the item before the last line moves it away.
  photo.preview.set(item.preview_url);
  pending_avatar_marker(item.id, kNewGroupFormOwner);
  photo.staged.set(std::move(item));
}

veltra::Task<void> join_by_link(JoinGroupForm form, std::string code) {
  // Built before the first wait, so its destructor also runs when the task is dropped there.
  JoiningDown down{form.joining};
  auto joined = co_await group_lifecycle::join_group_by_link(std::move(code));
  // The Home view may have gone while the join ran: its signals are gone too.
  const bool view_alive = form.joining.alive() && form.link.alive() && form.error.alive();
  // Lowered before the dialog closes, so whoever sees it closed finds the flag down.
  if (view_alive) form.joining.set(false);
  if (!joined) {
    if (view_alive) form.error.set(join_error_text(joined.error()));
    co_return;
  }
  ui_flags::JOIN_GROUP_DIALOG_OPEN.set(false);
  if (view_alive) {
    form.link.set(std::string());
    form.error.set(std::string());
  }
  toast::show_toast("Joined \u2014 find it in your Chats.");
}

}  // namespace tavik::chat_view::home_menu
