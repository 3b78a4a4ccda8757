#pragma once
// The work behind the contacts screen's buttons and effects: the device
// address book read and saved to the account, the contacts the service knows
// (GET /v1/contacts), the friends' presence, the Nearby location probe and
// its 30-day expiry, and the SMS invitation. Tasks write the screen's
// signals when they end. Main thread only.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "src/ui/contacts/contacts_list/contacts_rules.h"
#include "src/ui/contacts/contacts_list/proto/contacts_response.pb.h"
#include "src/ui/contacts/lobby_location/proto/lobby_location.pb.h"
#include "veltra/task.h"
#include "veltra/vdom/signal.h"

namespace tavik::contacts_list {

using StatusSignal = veltra::Signal<std::optional<std::string>>;
using RowsSignal = veltra::Signal<std::vector<ContactRow>>;

std::vector<ContactRow> rows_of(const ContactsResponse& response);

// What the address book answered: a status word and, for "ok", the picked
// contacts (name and phone; entries without a number already dropped).
struct AddressBookAnswer {
  std::string status;
  std::vector<PickedContact> contacts;
};

// The page script's answer text; an empty or unreadable one is "error", a
// missing status reads as "error".
AddressBookAnswer parse_address_book_answer(std::string_view text);

// With the address-book port installed, its file panel and the chosen
// vCard file's contacts (a closed panel picks none, an unreadable file is
// "error"); without it, the page script.
veltra::Task<AddressBookAnswer> read_device_address_book();

// The Fetch: reads the address book, merges the picked contacts into the
// ledger, posts them (protobuf) and lists the answer's contacts when it
// names any; the status line then tells how many were picked, whatever the
// upload did.
veltra::Task<void> fetch_device_contacts(StatusSignal status, RowsSignal synced);

// GET /v1/contacts: a non-empty list replaces the synced rows and records
// newly joined contacts; every failure leaves them as they were.
veltra::Task<void> fetch_contacts(RowsSignal synced);

// Asks the presence of every accepted friend with a cached profile (by
// username, else account id).
void request_friend_presence();

// The location probe's answer as the lobby location to store: `via` as the
// method, the position with five decimals as the label, set at `now_ms`;
// none unless `via` is "gps" or "ip" with finite lat and lng.
std::optional<store::LobbyLocation> nearby_location(std::string_view answer, std::int64_t now_ms);

inline constexpr std::string_view kLocationNotFound =
    "Location not found. GPS was denied and the IP-address fallback also failed. Please enable GPS or check "
    "your connection, then try again.";

// Runs the location script; a position is saved as the lobby location and
// turns Nearby visible (through `set_visible`), else the status explains.
veltra::Task<void> probe_nearby_location(veltra::Signal<std::optional<std::string>> location,
                                         StatusSignal status, std::function<void(bool)> set_visible);

// The location script with the two services in front (JSON-quoted).
std::string nearby_location_script(const std::vector<std::string>& endpoints);

// Turns Nearby off when it is on without a location younger than 30 days;
// true when a stale location was the reason (the screen's amber notice).
bool expire_nearby_visibility(std::int64_t now_ms);

inline constexpr std::string_view kNoSmsApp =
    "No app here can send text messages — the invitation was copied.";

// Opens the SMS invitation for `contact`; when nothing here takes "sms:"
// the invitation text goes to the clipboard and a toast says so.
void sms_invite(const ContactRow& contact);

}  // namespace tavik::contacts_list
