#pragma once
// Chat exports to a file: who asked for one, which one runs, and the epoch
// that stops a running one at sign-out. A screen asks through
// request_chat_export (export_task.h), which sets EXPORT_REQUEST; the shell
// takes the request, records it in EXPORT_RUNNING and starts the export, so
// one export runs at a time and a request made while one runs waits in the
// store for the resume scan. Main thread only, except EXPORT_EPOCH.

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>

#include "veltra/vdom/global_signal.h"

namespace tavik::chat_export {

namespace detail {
inline std::optional<std::string> no_chat() { return std::nullopt; }
}  // namespace detail

// The chat whose export was asked for; the shell empties it when it takes it.
inline veltra::GlobalSignal<std::optional<std::string>> EXPORT_REQUEST{detail::no_chat};
// The chat whose export runs now.
inline veltra::GlobalSignal<std::optional<std::string>> EXPORT_RUNNING{detail::no_chat};

// Raised by the sign-out wipe and by cancelling the running export
// (acq_rel). An export remembers the value it started with and stops at its
// next step once the value differs (acquire).
// Lives as long as the process; a reset of the globals leaves it alone.
inline std::atomic<std::uint64_t> EXPORT_EPOCH{0};

}  // namespace tavik::chat_export
