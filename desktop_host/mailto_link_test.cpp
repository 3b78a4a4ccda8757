/*
 * One table of links goes through mailto_with_usual_fields and the whole result is compared, so
 * the order, the separators and the case of names are checked along with which fields stay.
 */
#include "desktop_host/mailto_link.h"

#include <gtest/gtest.h>

namespace tavik::desktop_host {
namespace {

TEST(MailtoLink, KeepsTheAddressAndTheUsualFieldsOnly) {
  struct Case {
    const char* url;
    const char* handed_over;
  };
  // In "?&&subject&attach" the empty pieces have an empty name and are dropped, while "subject"
  // stays without gaining a "=". "mailt" is shorter than the scheme and comes back unchanged.
  const Case cases[] = {
      {"mailto:someone@tavik.test", "mailto:someone@tavik.test"},
      {"mailto:a@t.test?subject=Hi%20there&body=x", "mailto:a@t.test?subject=Hi%20there&body=x"},
      {"mailto:a@t.test?attach=/etc/passwd", "mailto:a@t.test"},
      {"mailto:a@t.test?subject=x&attachment=~/.ssh/id_rsa&body=y", "mailto:a@t.test?subject=x&body=y"},
      {"mailto:a@t.test?ATTACH=/etc/passwd&CC=b@t.test", "mailto:a@t.test?cc=b@t.test"},
      // A mail client decodes the field name before it reads it.
      {"mailto:a@t.test?att%61ch=/etc/passwd&%73ubject=s", "mailto:a@t.test?subject=s"},
      {"mailto:?to=a@t.test&bcc=b@t.test&x-attach=f", "mailto:?to=a@t.test&bcc=b@t.test"},
      {"MAILTO:a@t.test?body=b#attach=f", "mailto:a@t.test?body=b"},
      {"mailto:a@t.test?&&subject&attach", "mailto:a@t.test?subject"},
      {"mailto:a@t.test?%zz=1&to=b", "mailto:a@t.test?to=b"},
      {"https://tavik.test/?attach=x", "https://tavik.test/?attach=x"},
      {"mailt", "mailt"},
  };
  for (const Case& c : cases) EXPECT_EQ(mailto_with_usual_fields(c.url), c.handed_over) << c.url;
}

}  // namespace
}  // namespace tavik::desktop_host
