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

// Stores the records, or the newest of them that fit the cap: a record too
// large to be stored even alone is left out (with a warning), then the
// fewest oldest records. Each record is sized once.
void save_self_notes(const store::SelfNoteRecordsList& records);

inline app_client_store::StoredSignal<store::SelfNoteRecordsList> SELF_NOTES{init_self_notes_signal,
                                                                             save_self_notes};

// One more than the largest id in the list, 1 for an empty list; none when
// the ids have run out.
std::optional<std::uint32_t> next_self_note_id(const store::SelfNoteRecordsList& records);

// Appends an unsent note made now with the next id, and saves; false (with
// a warning) when the ids have run out.
bool append_self_note(std::string_view text, std::optional<std::string_view> reply_to,
                      std::string_view origin, std::string_view nonce);
// append_self_note without a reply: media notes staged by the attachment
// paths come in here.
void add_self_note_record(std::string_view text, std::string_view origin, std::string_view nonce);

// By client nonce, compared exactly; a record without one matches nothing.
std::optional<std::string> self_note_text_for(std::string_view nonce);
// Replaces the record's text when it differs, and saves.
void update_self_note_text(std::string_view nonce, std::string_view text);
// Gives the record its server message id unless it has that one, and the
// id's time as its own, so that it takes the service's place among the
// notes; sorts and saves.
void set_self_note_server_id(std::string_view nonce, std::int64_t server_message_id);

// The server id of the newest record whose text is the trimmed text, or,
// when no record has it, the text after its first ": " (a reply names its
// note as "Author: text"); none for a blank text or an unsent note.
std::optional<std::int64_t> self_note_server_id_for_text(std::string_view text);

// The kind a note is sent with: "self-note-home" for the origin "home",
// "self-note" for any other.
std::string_view self_note_origin(std::string_view origin);

// The preferred id trimmed when it is neither blank nor one of the notes
// chat's aliases ("home", "self"); else the fallback trimmed, an alias
// becoming the notes chat id (none when signed out).
std::optional<std::string> resolve_self_notes_chat_id(std::optional<std::string_view> preferred,
                                                      std::string_view fallback);

}  // namespace tavik::self_notes
