#pragma once
// The "Delete account" sub-page: the form with its typed confirm, or the
// scheduled-deletion notice with its cancel; the message line under either;
// and, while open, the confirmation dialog above everything. Main thread only.

#include "src/ui/settings/account_deletion/account_deletion.h"
#include "veltra/vdom/element.h"

namespace tavik::account_deletion {

veltra::Element delete_account_page(const DeletionState& s);

}  // namespace tavik::account_deletion
