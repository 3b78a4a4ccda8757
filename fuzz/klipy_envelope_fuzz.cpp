// Arbitrary bytes read as the GIF proxy's answer. Besides not crashing: the
// answer decodes or is refused with a reason, and every GIF the picker would
// show has a non-empty https picture URL and comes from the answer, in its
// order.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "src/ui/klipy/klipy_decode.h"

namespace {

void check(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view body(reinterpret_cast<const char*>(data), size);
  auto gifs = tavik::klipy::parse_envelope(body);
  if (!gifs) {
    check(!gifs.error().empty());
    return 0;
  }
  const auto items = tavik::klipy::klipy_gifs_to_items(*gifs);
  check(items.size() <= gifs->size());
  std::size_t next = 0;
  for (const auto& item : items) {
    check(!item.url.empty() && item.url.starts_with("https://"));
    check(tavik::klipy::is_https_picture_url(item.url));
    while (next < gifs->size() && (*gifs)[next].slug != item.id) ++next;
    check(next < gifs->size());
    ++next;
  }
  return 0;
}
