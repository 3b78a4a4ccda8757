/*
 * Looks up the installed notifier afresh on each call.
 */
#include "veltra/notifier.h"

namespace veltra {

Notifier* notifier() { return NotifierInstallation::current(); }

}  // namespace veltra
