/*
 * Turns group and member ids into "/v1/groups/..." paths. Both builders pass each id through
 * path_segment, and a refusal there comes back as nullopt, so a caller gets a whole path or none.
 */
#include "src/ui/groups_api/group_path.h"

#include <algorithm>

#include "src/models/white_space.h"

namespace tavik::groups_api {

std::optional<std::string_view> path_segment(std::string_view id) {
  id = models::trim_white_space(id);
  if (id.empty() || id == "." || id == "..") return std::nullopt;
  // Taking the byte as unsigned keeps UTF-8 bytes from 0x80 up above the 0x20 limit; as negative
  // signed values they would be refused.
  const bool unsafe = std::ranges::any_of(id, [](unsigned char c) {
    return c <= 0x20 || c == 0x7f || c == '/' || c == '\\' || c == '?' || c == '#' || c == '%';
  });
  if (unsafe) return std::nullopt;
  return id;
}

std::optional<std::string> group_path(std::string_view group_id, std::string_view rest) {
  const auto id = path_segment(group_id);
  if (!id) return std::nullopt;
  return std::string("/v1/groups/").append(*id).append(rest);
}

std::optional<std::string> member_path(std::string_view group_id, std::string_view account_id,
                                       std::string_view rest) {
  const auto member = path_segment(account_id);
  if (!member) return std::nullopt;
  auto path = group_path(group_id, "/members/");
  if (!path) return std::nullopt;
  return path->append(*member).append(rest);
}

}  // namespace tavik::groups_api
