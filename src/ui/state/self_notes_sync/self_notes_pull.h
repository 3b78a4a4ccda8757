#pragma once
// Keeping the notes in step with the server: the newest page of the notes
// chat is merged into SELF_NOTES (notes the server deleted go, notes it has
// are matched, new ones are added) and every unsent note is sent. One sync
// runs at a time. Main thread only.

#include <cstdint>

#include "src/ui/chat_history_api/chat_history.h"
#include "src/ui/local_store/proto/chat_records.pb.h"
#include "veltra/task.h"

namespace tavik::self_notes {

// The notes pulled at once: the newest page.
inline constexpr std::uint32_t kSelfNotesPullSize = 100;

// The list after the page:
// - a sent note is removed only when the page shows the server no longer
//   has it: its id lies inside the page's id range and the page lacks it or
//   marks it deleted. A note older or newer than every row of the page, and
//   every note after an empty page, stays, with or without a next_cursor:
//   a short page is "nothing known" of them, not "nothing kept";
// - every row not marked deleted attaches to the note with its server id,
//   else to the first unsent note with its nonce, else to the first unsent
//   note with its text, else becomes a new note at the time of its id;
// - sorted by time, then server id (unsent last), then id.
store::SelfNoteRecordsList merge_self_notes_page(store::SelfNoteRecordsList list,
                                                 const api::HistoryPage& page);

// Pulls the newest page, merges it (stored and signalled only on a
// difference) and sends every unsent note that is neither media nor over the
// body cap nor held by the outbox, a note without a nonce getting one stored
// before it goes. Signed out, or while another sync runs: nothing. A failed
// pull ends the sync; a failed send leaves its note for the next one.
veltra::Task<void> sync_self_notes();

}  // namespace tavik::self_notes
