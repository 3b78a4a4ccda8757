/*
 * Gives the note code one named logger for its warnings.
 */
#pragma once

#include <memory>

#include "veltra/logging.h"

namespace tavik::self_notes {

inline std::shared_ptr<spdlog::logger> self_notes_log() { return veltra::log::logger("self_notes"); }

}  // namespace tavik::self_notes
