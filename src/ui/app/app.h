#pragma once
// App: the root of the component tree. It starts the client store's tasks
// once, shows a loading screen until the store is ready, and then the
// application (a placeholder until the shell exists).

#include "veltra/vdom/element.h"

namespace tavik::app {

veltra::Element App();

}  // namespace tavik::app
