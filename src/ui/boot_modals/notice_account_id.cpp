/*
 * Supplies the account id for the notices from the cached account record, with a readable
 * placeholder in its place.
 */
#include "src/ui/boot_modals/notice_account_id.h"

#include "src/models/white_space.h"
#include "src/ui/local_store/me_cache.h"
#include "veltra/clipboard.h"

namespace tavik::boot_modals {

std::string notice_account_id() {
  std::string id = local_store::me_account_id_text();
  // Blank counts as missing; any other id is returned untrimmed.
  if (models::trim_white_space(id).empty()) return std::string(kUnknownAccountId);
  return id;
}

void copy_account_id(const std::string& id) { veltra::copy_text(id); }

}  // namespace tavik::boot_modals
