#pragma once
// CONTACT_JOINED: the contacts who joined recently (name, phone, account
// key), stored under "app.chat.contact_joined". Main thread only.

#include <string_view>

#include "client_store/stored_signal.h"
#include "src/ui/contacts/contact_joined/proto/contact_joined.pb.h"

namespace tavik::contacts {

inline constexpr std::string_view kContactJoinedKey = "app.chat.contact_joined";

// Absent or undecodable reads as empty.
ContactJoinedEventsList load_contact_joined();
void store_contact_joined(const ContactJoinedEventsList& list);

inline app_client_store::StoredSignal<ContactJoinedEventsList> CONTACT_JOINED{load_contact_joined,
                                                                              store_contact_joined};

// Removes every event whose phone and account both equal the given ones;
// stores the list only when something was removed.
void dismiss_contact_joined(std::string_view phone, std::string_view account);

}  // namespace tavik::contacts
