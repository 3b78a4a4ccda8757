#pragma once
// The messages of the notes chat: the notes themselves and the Home events
// shown beside them. The two id ranges never meet: a note below 10,000 is
// 60,000 + its id, a later one 2^31 + its id, and a Home event 70,000 + its
// id. Main thread only (a label may ask for a profile).

#include <cstdint>

#include "src/ui/local_store/proto/home_events.pb.h"
#include "wire/proto/chat_messages.pb.h"

namespace tavik::self_notes {

// The message id of the note with this local id (the largest id for a note
// beyond the range).
std::uint32_t self_note_message_id(std::uint32_t note_id);

// The Home event as a message at the event's time. A chat-audit line keeps
// its text and none of the event's source fields; any other event keeps its
// source chat and message and, when it names a recipient, reads
// "<name>: <text>" with the recipient's name in the text given as their
// label and each ":" of the text as " —".
wire::ChatMessage home_event_chat_message(const store::HomeEventRecord& event);

}  // namespace tavik::self_notes
