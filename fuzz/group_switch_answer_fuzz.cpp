// Arbitrary bytes as the answer of both group switches (the group link and
// the searchability). Property: an answer that is refused leaves the
// previous value on the local record, and one that is read leaves the
// server's value.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string_view>

#include "src/ui/groups_api/group_switches.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tavik::groups_api;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::optional<bool> link = parse_group_link_answer(text);
  const std::optional<SearchabilityAnswer> searchable = parse_searchability_answer(text);
  const std::optional<bool> searchable_value =
      searchable ? std::optional<bool>(searchable->searchable) : std::nullopt;
  for (const bool previous : {false, true}) {
    for (const std::optional<bool>& answer : {link, searchable_value}) {
      const bool after = switch_value_after(answer, previous);
      if (!answer && after != previous) std::abort();
      if (answer && after != *answer) std::abort();
    }
  }
  return 0;
}
