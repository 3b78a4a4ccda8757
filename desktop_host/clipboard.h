#pragma once
// The runtime's clipboard port on the desktop: GTK's clipboard (the one that
// Ctrl+V pastes), which the host installs as it starts. Main thread only.

#include <string>

#include "veltra/clipboard.h"

namespace tavik::desktop_host {

class GtkTextClipboard final : public veltra::Clipboard {
 public:
  // GTK serves the text while the program runs; a clipboard manager, where
  // the desktop has one, keeps it after the program ends.
  void set_text(const std::string& text) override;
};

}  // namespace tavik::desktop_host
