#pragma once
// A running archive import holds the user on its import screen: the archive
// flow sets the request when an import starts and clears it when the import
// ends; the background host's gate moves the screen back to the import
// screen of the request's source while one is held. In memory only. Main
// thread only.

#include <optional>

#include "src/ui/state/app_screen/app_screen.h"
#include "veltra/vdom/global_signal.h"

namespace tavik::archives {

struct ArchiveImportRequest {
  app::ArchiveSourceByte source = 0;  // WhatsApp 0, Telegram 1, WeChat 2
  bool operator==(const ArchiveImportRequest&) const = default;
};

namespace detail {
inline std::optional<ArchiveImportRequest> no_import_request() { return std::nullopt; }
}  // namespace detail

inline veltra::GlobalSignal<std::optional<ArchiveImportRequest>> ARCHIVE_IMPORT_REQUEST{
    detail::no_import_request};

}  // namespace tavik::archives
