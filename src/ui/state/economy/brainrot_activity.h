#pragma once
// The collection's activity log (draws and gifts), stored under
// "app.chat.brainrot_activity" and carried by the user-state push. The
// signal mirrors the stored list for the Activity Log; recording writes the
// store first. Main thread only.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "veltra/vdom/global_signal.h"

namespace tavik::economy {

inline constexpr std::string_view kBrainrotActivityKey = "app.chat.brainrot_activity";
// The stored list is cut from its oldest end to stay within this encoding.
inline constexpr std::size_t kBrainrotActivityMaxBytes = 2 * 1024 * 1024;

struct BrainrotActivityEntry {
  std::uint32_t id = 0;
  std::string kind;  // "LOOTBOX" or "GIFT"
  std::string title;
  std::string detail;
  std::string time;  // display text, "now" when recorded here
  std::int64_t created_at_ms = 0;
  std::optional<std::string> counterparty;
  bool operator==(const BrainrotActivityEntry&) const = default;
};

// The stored list, oldest first; absent or undecodable reads as empty.
std::vector<BrainrotActivityEntry> init_brainrot_activity_signal();

inline veltra::GlobalSignal<std::vector<BrainrotActivityEntry>> BRAINROT_ACTIVITY{
    init_brainrot_activity_signal};

// Stores the list, without as few of its oldest entries as it takes to fit
// kBrainrotActivityMaxBytes (an empty list when nothing fits), and sets the
// signal to what was stored.
void save_brainrot_activity_capped(std::vector<BrainrotActivityEntry> entries);

// Appends {id = the largest stored id + 1, kind, title, detail, "now",
// created_at_ms = now, counterparty} to the stored list, saves it capped,
// posts the entry to the service in the background (its outcome unused) and
// schedules the user-state push.
void record_brainrot_activity(std::string kind, std::string title, std::string detail,
                              std::optional<std::string> counterparty = std::nullopt);

}  // namespace tavik::economy
