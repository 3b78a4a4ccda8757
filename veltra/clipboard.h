#pragma once
// The desktop's clipboard. The page's own clipboard interface wants a user
// gesture, which the round trip from the page's click to the native handler
// loses, so texts are copied here instead. The host installs the desktop's
// clipboard; tests install a fake. Main thread only.
//
//   veltra::copy_text("tavikaccountid7");

#include <string>

#include "veltra/port.h"

namespace veltra {

class Clipboard {
 public:
  virtual ~Clipboard() = default;
  // Replaces the clipboard's text.
  virtual void set_text(const std::string& text) = 0;
};

// Makes `clipboard` the installed one while this object lives; the previous
// one comes back afterwards.
using ClipboardInstallation = PortInstallation<Clipboard>;

// Copies `text` to the installed clipboard; returns false, and does nothing,
// when there is none.
bool copy_text(const std::string& text);

}  // namespace veltra
