#pragma once
// The contacts of a vCard file (versions 2.1, 3.0 and 4.0, read by
// evolution-data-server's vCard parser): one contact per TEL of each card,
// named by the card's FN, else by the given, additional and family parts of
// its N. Folded lines, QUOTED-PRINTABLE and escaped values are undone. The
// text is hostile input: whatever it holds, names and phones come out as
// valid UTF-8, and a TEL without an ASCII digit is left out.

#include <string_view>
#include <vector>

#include "veltra/address_book.h"

namespace tavik::desktop_host {

std::vector<veltra::AddressBookContact> parse_vcard_contacts(std::string_view text);

}  // namespace tavik::desktop_host
