#pragma once
// Private notes about contacts, kept on this device only under
// "app.contacts.notes" (note key -> text) and never sent anywhere. The map is
// read from the store at each use. Main thread only.

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace tavik::contact_card {

inline constexpr std::string_view kContactNotesKey = "app.contacts.notes";

using ContactNotes = std::map<std::string, std::string>;

// The stored map; absent or undecodable reads as empty.
ContactNotes load_contact_notes();

// "acct:" + the trimmed id; none when the id is blank.
std::optional<std::string> contact_note_key(std::string_view account_id);

// The stored note of the account, or an empty text.
std::string stored_contact_note(std::string_view account_id);

// Stores the note exactly as typed; a note blank after trimming removes the
// entry. Nothing for an account without a note key.
void store_contact_note(std::string_view account_id, const std::string& text);

}  // namespace tavik::contact_card
