#pragma once
// CONTACT_JOINED: the contacts who joined recently (name, phone, account
// key), stored under "app.chat.contact_joined". Main thread only.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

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

inline constexpr std::string_view kContactJoinedInitKey = "app.chat.contact_joined_init";
inline constexpr std::string_view kContactJoinedSeenKey = "app.chat.contact_joined_seen";
inline constexpr int kMaxContactJoinedEvents = 100;

// One address-book contact as the contacts API lists it.
struct ContactMatch {
  std::string name{};
  std::string phone{};
  bool on_platform = false;
  std::string account{};  // the account that owns the number, may be empty
  std::string handle{};   // that account's username, may be empty
};

// Records which listed numbers belong to an account (trimmed phone ->
// account, under kContactJoinedSeenKey). The first list ever seen is only
// remembered; afterwards each number whose account is new or changed becomes
// an event at the front of CONTACT_JOINED (an older event of the same phone
// and account gives way), which keeps at most kMaxContactJoinedEvents.
void record_contact_joined_events(const std::vector<ContactMatch>& rows, std::int64_t now_ms);

}  // namespace tavik::contacts
