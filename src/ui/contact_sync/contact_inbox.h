#pragma once
// The contact inbox: the address book's JSON texts as they arrived (each a
// JSON array of {name, phone}), kept under kContactInboxKey until a pass
// folds them into the ledger. A text that does not parse is kept for the next
// pass, at most kMalformedInboxTexts of them and kMalformedInboxBytes in all
// (the oldest go first, with a warning). Main thread only.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "src/ui/contact_sync/contact_uploads.h"

namespace tavik::contact_sync {

inline constexpr std::string_view kContactInboxKey = "app.chat.contact_inbox";
inline constexpr std::size_t kMalformedInboxTexts = 32;
inline constexpr std::size_t kMalformedInboxBytes = 1 << 20;

// Absent or undecodable reads as empty.
std::vector<std::string> load_contact_inbox();
// An empty inbox removes the key.
void save_contact_inbox(const std::vector<std::string>& texts);
// Adds one text at the end; an empty text is ignored.
void append_contact_inbox(std::string text);

// Empties the inbox into the ledger: the contacts of every JSON array (name
// and phone read as trimmed texts, a missing or non-text member as empty,
// an empty phone skipped); any other JSON value is dropped; a text that does
// not parse goes back into the inbox. What the ledger reports as new or
// renamed is queued in the pending uploads (phone key -> name) and returned
// for a drain; empty when there is nothing to send.
PendingUploads process_contact_inbox();

}  // namespace tavik::contact_sync
