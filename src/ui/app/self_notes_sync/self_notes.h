#pragma once
// The self-note records: SELF_NOTES, the list the notes chat shows, and its
// copy under "app.chat.self_notes". The media upload path reaches a record
// by the client nonce it was sent with. Main thread only.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "client_store/stored_signal.h"
#include "src/ui/local_store/proto/chat_records.pb.h"

namespace tavik::self_notes {

inline constexpr std::string_view kSelfNotesKey = "app.chat.self_notes";
// The stored copy drops its oldest records to stay within this size.
inline constexpr std::size_t kStoredSelfNotesCap = 2'097'152;

// The stored list; empty when absent or undecodable.
store::SelfNoteRecordsList init_self_notes_signal();

// Stores the records, or the newest of them that fit the cap: the fewest
// oldest records are left out of the stored copy.
void save_self_notes(const store::SelfNoteRecordsList& records);

inline app_client_store::StoredSignal<store::SelfNoteRecordsList> SELF_NOTES{init_self_notes_signal,
                                                                             save_self_notes};

// By client nonce, compared exactly; a record without one matches nothing.
std::optional<std::string> self_note_text_for(std::string_view nonce);
// Replaces the record's text when it differs, and saves.
void update_self_note_text(std::string_view nonce, std::string_view text);
// Gives the record its server message id unless it has that one, and saves.
void set_self_note_server_id(std::string_view nonce, std::int64_t server_message_id);

}  // namespace tavik::self_notes
