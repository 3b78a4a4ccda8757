#pragma once
// What of a "mailto:" link may reach the user's mail client. Some mail
// clients attach a local file named by an "attach" or "attachment" field, so
// a link from a message could send the user's files away.

#include <string>
#include <string_view>

namespace tavik::desktop_host {

// For a "mailto:" URL (scheme in any case): "mailto:", the address part, and
// only the fields "to", "cc", "bcc", "subject" and "body" of the query, in
// their order, each named in lower case; every other field and any fragment
// is dropped. Any other URL is returned as it is.
std::string mailto_with_usual_fields(std::string_view url);

}  // namespace tavik::desktop_host
