/*
 * Hands a text to whichever clipboard is installed at the time of the call.
 */
#include "veltra/clipboard.h"

namespace veltra {

bool copy_text(const std::string& text) {
  Clipboard* clipboard = ClipboardInstallation::current();
  if (clipboard == nullptr) return false;
  clipboard->set_text(text);
  return true;
}

}  // namespace veltra
