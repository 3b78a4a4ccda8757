#pragma once
// The tasks the Home chat's new-chat dialogs start: choosing a new group's
// photo and joining a group by its link. Each reports to the user itself; nothing is retried.
// Main thread only.

#include <optional>
#include <string>

#include "src/ui/media_upload/staged_attachments.h"
#include "veltra/task.h"
#include "veltra/vdom/signal.h"

namespace tavik::chat_view::home_menu {

inline constexpr std::string_view kNewGroupPhotoInputId = "new-group-photo-picker-input";
inline constexpr std::string_view kNewGroupFormOwner = "new-group-form";

// What the New Group dialog keeps of its photo.
struct NewGroupPhoto {
  veltra::Signal<std::optional<std::string>> preview;
  veltra::Signal<std::optional<media_upload::PendingAttachment>> staged;
};

// Stages the image chosen in the dialog's file input and queues it for
// upload under "new-group-form". Cancelling changes nothing; a staging
// failure toasts "Group photo failed — could not save the image on this
// device.".
veltra::Task<void> pick_new_group_photo(NewGroupPhoto photo);

// What the Join Group dialog keeps while it joins.
struct JoinGroupForm {
  veltra::Signal<bool> joining;
  veltra::Signal<std::string> link;
  veltra::Signal<std::string> error;
};

// Joins by the link or code. The joining flag goes down on every outcome,
// also when the task is dropped. Success closes the dialog, clears the
// input and the error and toasts "Joined — find it in your Chats."; a
// refusal sets the error text. A join that ends after the dialog's view has
// gone writes none of the form's signals.
veltra::Task<void> join_by_link(JoinGroupForm form, std::string code);

}  // namespace tavik::chat_view::home_menu
