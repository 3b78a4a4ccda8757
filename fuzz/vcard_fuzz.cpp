// Arbitrary bytes as a vCard file. Besides not crashing: every name and
// every phone is valid UTF-8, and every phone holds an ASCII digit.

#include <glib.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "desktop_host/vcard_contacts.h"

namespace {

void check(bool ok) {
  if (!ok) std::abort();
}

bool valid_utf8(const std::string& text) {
  return g_utf8_validate(text.data(), static_cast<gssize>(text.size()), nullptr);
}

}  // namespace

// evolution-data-server's parser leaks a little on some malformed lines (an
// attribute name it drops unfreed); those leaks are the library's, not ours.
// They are told apart by the library's frames, which the fast unwinder
// loses inside GLib.
extern "C" const char* __lsan_default_suppressions() { return "leak:libebook-contacts-1.2.so\n"; }
extern "C" const char* __asan_default_options() { return "fast_unwind_on_malloc=0"; }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  for (const auto& contact : tavik::desktop_host::parse_vcard_contacts(text)) {
    check(valid_utf8(contact.name));
    check(valid_utf8(contact.phone));
    check(
        std::any_of(contact.phone.begin(), contact.phone.end(), [](char c) { return c >= '0' && c <= '9'; }));
  }
  return 0;
}
