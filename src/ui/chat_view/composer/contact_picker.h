#pragma once
// The contact picker: a bottom sheet of the user's friends, opened from the
// attachment menu. A click shares the friend's @username as an introduction:
// the message shows at once as an outgoing row and is sent (in the own
// notes it is handed to the self-note sender instead). Main thread only.

#include <string>
#include <string_view>
#include <vector>

#include "src/ui/chat_view/composer/attach_menu.h"
#include "veltra/vdom/element.h"

namespace tavik::chat_view {

// A listed friend: the name shown and the "@" handle a share sends.
struct PickerContact {
  std::string name;
  std::string handle;
  bool operator==(const PickerContact&) const = default;
};

// The listed friends: accepted friends in the set's order, without deleted
// ones and those without a cached profile; the display name (else the user
// name), trimmed, listed once without regard to case. The handle is "@" and
// the user name (trimmed, leading "@"s dropped), so that the recipient's tap
// finds the account; without a user name, contact_handle of the name.
std::vector<PickerContact> contact_picker_entries();
// Their names alone.
std::vector<std::string> contact_picker_names();

// "@" and the name's ASCII letters (lower-cased) and digits, each run of
// blanks, "_", "-" and "." as one "_" (never first or last).
std::string contact_handle(std::string_view name);

// The introduction text of a share.
std::string contact_share_text(std::string_view share_name, std::string_view handle);

struct ContactShareItem {
  std::string share_name;
  std::string handle;
  AttachMenuProps props;
};

// Shows the share as an outgoing row, closes the picker and sends it.
void record_contact_share(const ContactShareItem& item);

// Appends an outgoing row with `text` to the open chat and hands it to the
// chat's send (`on_shared_send`; the own notes' send is the self-note
// sender). Once the view is gone (a place chosen after leaving the chat) the
// row joins the chat's stored list and is sent all the same. The location
// share sends through this too.
void append_and_send_shared(const AttachMenuProps& props, std::string text);

}  // namespace tavik::chat_view
