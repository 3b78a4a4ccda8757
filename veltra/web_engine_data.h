#pragma once
// What the web engine keeps of the sites the page reached: its memory and
// disk caches, cookies, storage and databases. Sign-out has it all removed,
// so that the next account (or anyone reading the disk) finds nothing of the
// last one's pictures and files. The host installs the engine's data
// manager, which also drops the entries the program's file choosers added to
// the desktop's recently used files; tests install a fake. Main thread only.
//
//   veltra::clear_web_engine_data();

#include "veltra/port.h"

namespace veltra {

class WebEngineData {
 public:
  virtual ~WebEngineData() = default;
  // Starts removing everything the engine keeps; it finishes in the
  // engine's own time, and a failure is the host's to log. A load still
  // running stores its answer in the engine's cache when it ends: the
  // caches are cleared again once the loads have ended.
  virtual void clear_all() = 0;
};

// Makes `data` the installed one while this object lives; the previous one
// comes back afterwards.
using WebEngineDataInstallation = PortInstallation<WebEngineData>;

// Asks the installed engine data to clear everything; returns false, and
// does nothing, when none is installed.
bool clear_web_engine_data();

}  // namespace veltra
