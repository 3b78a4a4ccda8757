#pragma once
// The synchronous "__events" channel: the page reports a DOM event and waits
// while the handlers run; the answer tells it whether to cancel the
// browser's default action. When no batch is in flight, the answer also
// carries the batch the handlers' changes render into: the page applies it
// before the event's dispatch goes on, which saves a script evaluation and a
// turn of the loop on every interaction.
//
// Answer: {"preventDefault": bool} or, with a batch,
//         {"preventDefault": bool, "batch_id": id, "edits": Base64 of the batch},
//         where a batch of up to 1 MiB of Base64 leaves out "edits" and comes
//         in the answer's header `veltra-edits` instead.
// Request: the record's JSON as Base64 in the header `veltra-data`, or, for
// a large record, as the body (the header then absent).
// Request header `veltra-applied` (optional): the id of the last batch the
// page applied. It releases that batch at once; its "edits_applied" message,
// which may carry an error, follows on the IPC channel.
//
// Every answer is marked `page_waits`: the effects and renders an event sets
// off run once the engine has read the answer, so the page's wait holds only
// the handlers and the render of the batch it carries.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "desktop_host/dom_event_decode.h"
#include "desktop_host/edit_batch.h"
#include "desktop_host/page_request.h"

namespace tavik::desktop_host {

// Runs the handlers of one event.
class EventSink {
 public:
  virtual ~EventSink() = default;
  // Returns whether a handler cancelled the default action.
  virtual bool dispatch_event(DomEvent event) = 0;
};

// The window's edit delivery, as the channel uses it.
class AnsweredEdits {
 public:
  virtual ~AnsweredEdits() = default;
  // The page says it has applied batch `batch_id`.
  virtual void batch_applied(std::uint64_t batch_id) = 0;
  // The batch of the window's pending changes, when one may go out now.
  virtual std::optional<EditBatch> batch_for_answer() = 0;
};

// Strict standard Base64 (RFC 4648 alphabet, "=" padding); none otherwise.
std::optional<std::string> decode_base64_strict(std::string_view text);

// The answer to one "__events" request; `sink` is null until the window's
// host instance is ready, `edits` null where answers carry no batch. An
// event that does not decode is logged and runs no handler.
PageResponse handle_event_request(const PageRequest& request, EventSink* sink, const EventBindings& bindings,
                                  AnsweredEdits* edits = nullptr);

}  // namespace tavik::desktop_host
