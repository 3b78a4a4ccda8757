/*
 * Runs parse_vcard_contacts() over one table of whole vCard texts and compares the complete list
 * of contacts, order included. Each row stands alone, and its what text names it when it fails.
 */
#include "desktop_host/vcard_contacts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tavik::desktop_host {
namespace {

using namespace std::string_literals;
using Contacts = std::vector<veltra::AddressBookContact>;

struct Case {
  const char* what;
  // A std::string, because one row contains a NUL byte that would end a C string.
  std::string text;
  Contacts expected;
};

TEST(VcardContacts, ReadsEachTelOfEachCardWithTheCardsName) {
  // Unfolding removes the line break and one space, so "Bo", break, two spaces, "Tan" keeps one
  // space and "98", break, space, "76" joins to "9876". In the 2.1 row a "=" at the line end joins
  // the lines and =20 is a space. In the last row the s suffix keeps what follows \x00; that byte
  // becomes a space, and \xFF and \xFE each become EF BF BD.
  const std::vector<Case> cases = {
      {"3.0 with CRLF and several TEL",
       "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Ann Lee\r\nTEL;TYPE=CELL:+65 9123 4567\r\nTEL;TYPE=HOME:(65) "
       "6111-2222\r\n"
       "END:VCARD\r\n",
       {{"Ann Lee", "+65 9123 4567"}, {"Ann Lee", "(65) 6111-2222"}}},
      {"folded lines continue the value",
       "BEGIN:VCARD\nVERSION:3.0\nFN:Bo\n  Tan\nTEL:+65 98\n 76 5432\nEND:VCARD\n",
       {{"Bo Tan", "+65 9876 5432"}}},
      {"2.1 QUOTED-PRINTABLE with a soft line break, and N for want of FN",
       "BEGIN:VCARD\nVERSION:2.1\nN;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:M=C3=BCller;J=C3=BC=\nrgen;;;\n"
       "TEL;CELL;ENCODING=QUOTED-PRINTABLE:+49=20170=205551234\nEND:VCARD\n",
       {{"J\xC3\xBCrgen M\xC3\xBCller", "+49 170 5551234"}}},
      {"a card without TEL gives nothing; the next card still counts",
       "BEGIN:VCARD\nVERSION:3.0\nFN:No Phone\nEMAIL:a@b.c\nEND:VCARD\n"
       "BEGIN:VCARD\nVERSION:3.0\nFN:Cy\nTEL:6581112222\nEND:VCARD\n",
       {{"Cy", "6581112222"}}},
      {"4.0 tel: URI, lower-case markers",
       "begin:vcard\nversion:4.0\nfn:Di\ntel;value=uri;type=voice:tel:+1-555-555-0100\nend:vcard\n",
       {{"Di", "+1-555-555-0100"}}},
      {"a TEL without a digit is left out; escaped FN is undone",
       "BEGIN:VCARD\nVERSION:3.0\nFN:Ed\\, Jr.\nTEL:n/a\nTEL:+65 8000 0001\nEND:VCARD\n",
       {{"Ed, Jr.", "+65 8000 0001"}}},
      {"no name at all reads as empty", "BEGIN:VCARD\nVERSION:3.0\nTEL:123\nEND:VCARD\n", {{"", "123"}}},
      {"a card without END, and text outside cards, give nothing",
       "hello\nBEGIN:VCARD\nVERSION:3.0\nFN:Fay\nTEL:111\n",
       {}},
      {"invalid UTF-8 and NUL bytes come out valid",
       "BEGIN:VCARD\nVERSION:3.0\nFN:G\xFF\x00y\nTEL:22\xFE\nEND:VCARD\n"s,
       {{"G\xEF\xBF\xBD y", "22\xEF\xBF\xBD"}}},
  };
  for (const Case& c : cases) EXPECT_EQ(parse_vcard_contacts(c.text), c.expected) << c.what;
}

}  // namespace
}  // namespace tavik::desktop_host
