/*
 * Records one start method per chat in a global signal, where a later call replaces the earlier
 * method.
 */
#include "src/ui/state/dm_genesis/dm_start_methods.h"

#include "src/models/white_space.h"

namespace tavik::dm_genesis {

void remember_dm_start_method(std::string_view chat_id, std::string_view method) {
  // Trimmed for this test only: the id is stored as given, so a lookup needs the same spaces.
  if (models::trim_white_space(chat_id).empty()) return;
  std::string text(models::trim_white_space(method));
  if (text.empty()) text = "username";
  DM_START_METHODS.with_mut([&](DmStartMethods& all) { all.insert_or_assign(std::string(chat_id), text); });
}

std::optional<std::string> dm_start_method_for(std::string_view chat_id) {
  const DmStartMethods& all = DM_START_METHODS.peek();
  auto it = all.find(chat_id);
  if (it == all.end()) return std::nullopt;
  return it->second;
}

}  // namespace tavik::dm_genesis
