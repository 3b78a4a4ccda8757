#include "src/ui/groups_api/group_path.h"

#include <algorithm>

#include "src/models/white_space.h"

namespace tavik::groups_api {

std::optional<std::string> group_path(std::string_view group_id, std::string_view rest) {
  const std::string_view id = models::trim_white_space(group_id);
  if (id.empty() || id == "." || id == "..") return std::nullopt;
  const bool unsafe = std::ranges::any_of(id, [](unsigned char c) {
    return c <= 0x20 || c == 0x7f || c == '/' || c == '\\' || c == '?' || c == '#' || c == '%';
  });
  if (unsafe) return std::nullopt;
  return std::string("/v1/groups/").append(id).append(rest);
}

}  // namespace tavik::groups_api
