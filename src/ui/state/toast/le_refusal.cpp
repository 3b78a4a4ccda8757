/*
 * Turns the mode check into one guard call that also shows the refusal toast.
 */
#include "src/ui/state/toast/le_refusal.h"

#include "src/ui/state/le_mode/le_mode.h"
#include "src/ui/state/toast/toast.h"

namespace tavik::toast {

bool refuse_in_le_mode() {
  if (!le_mode::is_le_mode_active()) return false;
  show_toast(kLeModeRefusal);
  return true;
}

}  // namespace tavik::toast
