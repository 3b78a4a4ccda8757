#pragma once
// The schemes the page may be sent in a `src` or `href`: an address from a
// message or a server answer must never run script in the page.

#include <string_view>

namespace veltra {

// True for relative addresses and for http, https, mailto, tel, blob, the
// page's own "veltra" and "appmedia" schemes, data: images, and exactly
// "whatsapp://" and "tg://" (the links that open those apps). Anything that
// only looks relative after a browser strips blanks ("java\tscript:") is
// refused.
bool is_allowed_url(std::string_view url);

}  // namespace veltra
