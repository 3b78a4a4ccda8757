#pragma once
// What Log Out would drop that exists only on this device, named in its
// confirmation so the user can cancel first. Each kind of loss is a line of
// its own under the question; none when nothing would be lost.

#include <string>
#include <vector>

#include "src/ui/chat_messages_api/outbox.h"
#include "veltra/vdom/element.h"

namespace tavik::settings {

struct LogOutLosses {
  // The outbox: messages not yet taken by the service, oldest first.
  api::OutboxEntries unsent;
  // Imported chats only on this device (archives::device_only_archive_count).
  std::size_t device_only_archives = 0;
};

// What the signed-in account would lose now. Reads (subscribes to) the
// outbox; the archives are read as the store holds them. Main thread.
LogOutLosses read_log_out_losses();

// One message: "1 message isn't sent yet and will be lost: “hi”." More:
// "3 messages aren't sent yet and will be lost: “hi” and 2 more." The
// message is its one-line preview, at most 40 characters.
// Imported chats: "1 imported chat is only on this device and will be
// removed." or "2 imported chats are only on this device and will be
// removed.", after the messages' line.
std::vector<std::string> log_out_loss_lines(const LogOutLosses& losses);

// The lines as the confirmation shows them, one div each. While it is
// mounted it follows the outbox and the archive lists; mounting it starts
// one more pass of the pending archive uploads, so that what can still
// reach the cloud does, and its line shrinks as each one lands.
veltra::Element LogOutLossLines();

}  // namespace tavik::settings
