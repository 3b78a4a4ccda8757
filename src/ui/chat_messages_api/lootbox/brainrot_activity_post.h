#pragma once
// Reporting one entry of the collectible activity log to the chat API. The
// local log is already written; nothing is reported back or retried.

#include "veltra/task.h"
#include "wire/proto/brainrot_records.pb.h"

namespace tavik::api {

// POST /v1/brainrots/activity with every field but the display time. Does
// nothing when signed out; a refusal passes the response gate.
veltra::Task<void> post_brainrot_activity(wire::BrainrotActivityRecord entry);

}  // namespace tavik::api
