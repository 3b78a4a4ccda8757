#pragma once
// A note of the own notes chat that reaches this device as a live message:
// merged into SELF_NOTES without making a second record of a note this
// device sent itself. Main thread only.

#include <cstdint>
#include <string>
#include <string_view>

#include "src/ui/local_store/proto/chat_records.pb.h"

namespace tavik::self_notes {

// "home" for the kind "self-note-home", "self" for any other.
std::string_view origin_from_kind(std::string_view kind);

// By created_at, then by server message id with unsent records last, then
// by id.
void sort_self_notes(store::SelfNoteRecordsList& records);

struct LiveSelfNote {
  std::int64_t server_message_id = 0;
  std::string client_nonce;  // empty when the frame carried none
  std::string body;
  std::string kind;
  std::int64_t sent_at_s = 0;  // Unix seconds
};

// Nothing when a record has the server id already; else the record sent with
// the same nonce, or an unsent record whose text is the body, takes the
// server id; else a new record is appended and the list sorted. Saves and
// writes SELF_NOTES only on a change.
void merge_live_self_note(const LiveSelfNote& note);

}  // namespace tavik::self_notes
