#pragma once
// The device's address book as the contact sync reads it: the file the user
// chose through the address-book port (veltra/address_book.h), remembered
// under kAddressBookPathKey. The key belongs to the device, not to the
// account, so it outlives sign-out. Each read hands the file's contacts to
// the contact inbox as one JSON text, as the page hook would, and wakes the
// contacts poll. Main thread only.

#include <string>
#include <string_view>
#include <vector>

#include "veltra/address_book.h"

namespace tavik::contact_sync {

inline constexpr std::string_view kAddressBookPathKey = "device_address_book_path";

// The inbox text of `contacts`: a JSON array of {"name", "phone"}.
std::string address_book_inbox_text(const std::vector<veltra::AddressBookContact>& contacts);

// Reads the remembered file into the inbox and wakes the poll. False, with
// nothing filed, without an installed port, without a remembered file, or
// when the file cannot be read (logged).
bool read_address_book();

// While it lives (the contacts poll holds one), the remembered file is
// watched: each change reads it again. A file picked meanwhile is watched
// in its place.
class AddressBookFollowing {
 public:
  AddressBookFollowing();
  ~AddressBookFollowing();
  AddressBookFollowing(const AddressBookFollowing&) = delete;
  AddressBookFollowing& operator=(const AddressBookFollowing&) = delete;
};

// Remembers `path` as the device's address book, reads it into the inbox
// and, while the poll runs, watches it. An empty path changes nothing.
void remember_address_book(const std::string& path);

// Shows the port's file panel; a chosen file is remembered as above. A
// closed panel changes nothing.
void pick_address_book();

}  // namespace tavik::contact_sync
