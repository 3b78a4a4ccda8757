#pragma once
// What the host does with each message the page posts.

#include <cstdint>
#include <expected>
#include <functional>
#include <string>
#include <string_view>

#include "desktop_host/ipc_message.h"

namespace tavik::desktop_host {

// A live window as the dispatcher sees it.
class IpcTarget {
 public:
  virtual ~IpcTarget() = default;
  // The page has set itself up: render everything, deliver it, show the
  // window and poll for work that became ready meanwhile.
  virtual void initialize_page() = 0;
  // The page has applied the batch with this id.
  virtual void accept_edit_ack(std::uint64_t batch_id) = 0;
  virtual void deliver_query_result(const QueryResult& result) = 0;
};

// Opens a URL in the user's default browser; an error carries the reason.
using OpenUrl = std::function<std::expected<void, std::string>(const std::string& url)>;

// Only these links leave the application: http, https and mailto, and
// exactly "whatsapp://" and "tg://".
bool may_open_in_browser(std::string_view url);

// Whether dispatching the message only records what the page reported and
// wakes what waits for it (a batch's acknowledgement, a script's result or
// value), so that it may be dispatched as it arrives, in the web view's
// signal, instead of a turn of the loop later. The rest (the page's start,
// links) waits for the loop.
bool dispatches_on_arrival(const IpcMessage& message);

// Dispatches one message of the page of `window` (null when the window has
// no host instance any more). Malformed params and unknown methods are
// dropped silently.
void dispatch_ipc_message(const IpcMessage& message, IpcTarget* window, const OpenUrl& open_url);

}  // namespace tavik::desktop_host
