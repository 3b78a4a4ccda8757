#pragma once
// The ledger of the address book: every phone key seen, with its current
// name and the names seen over time, stored under kContactLedgerKey. It only
// grows; sign-out clears it with the other account keys. Main thread only.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "client_store/stored_signal.h"
#include "src/ui/contact_sync/contact_uploads.h"
#include "src/ui/contact_sync/proto/contact_ledger.pb.h"

namespace tavik::contact_sync {

inline constexpr std::string_view kContactLedgerKey = "app.chat.contact_ledger";

// The number's ASCII digits in order; empty (no key: the number is ignored)
// when it holds none.
std::string phone_key(std::string_view phone);

// Absent or undecodable reads as empty.
ContactLedgerMap load_contact_ledger();
void save_contact_ledger(const ContactLedgerMap& ledger);

inline app_client_store::StoredSignal<ContactLedgerMap> CONTACT_LEDGER{load_contact_ledger,
                                                                       save_contact_ledger};

// Folds address-book contacts (name and phone as read) into the ledger at
// `now_ms` and returns what has to be uploaded, as {trimmed name, phone key}:
// a new key with a name, or a known key whose name changed to another
// non-blank one (a NamePull is added). A blank name is kept in the ledger
// and not returned; the same name again changes nothing.
std::vector<ContactPair> merge_contact_ledger(const std::vector<ContactPair>& contacts, std::int64_t now_ms);

}  // namespace tavik::contact_sync
