#pragma once
// What Log Out would drop that exists only on this device, named in its
// confirmation so the user can cancel first. Each kind of loss is a line of
// its own under the question; none when nothing would be lost.

#include <string>
#include <vector>

#include "src/ui/chat_messages_api/outbox.h"

namespace tavik::settings {

struct LogOutLosses {
  // The outbox: messages not yet taken by the service, oldest first.
  api::OutboxEntries unsent;
};

// What the signed-in account would lose now. Reads (subscribes to) the
// outbox. Main thread.
LogOutLosses read_log_out_losses();

// One message: "1 message isn't sent yet and will be lost: “hi”." More:
// "3 messages aren't sent yet and will be lost: “hi” and 2 more." The
// message is its one-line preview, at most 40 characters.
std::vector<std::string> log_out_loss_lines(const LogOutLosses& losses);

}  // namespace tavik::settings
