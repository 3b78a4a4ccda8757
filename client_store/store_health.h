#pragma once
// What opening the database found, and the one notice the user sees about it.
// The store cannot show anything itself: the shell takes the notice once the
// store is ready and shows it.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace app_client_store {

enum class StoreHealthKind : std::uint8_t {
  sound,        // read whole; changes are saved
  salvaged,     // damaged: the rows that could be read moved to a new database
  replaced,     // unreadable: set aside, a new empty database started
  read_only,    // read, but the data folder takes no writes: changes are lost at exit
  memory_only,  // no database could be opened: changes are lost at exit
};

struct StoreHealth {
  StoreHealthKind kind = StoreHealthKind::sound;
  // Rows found but unreadable. Rows on a damaged page of the key index cannot
  // be listed, so this is a lower bound.
  std::size_t lost_rows = 0;
  // The damaged database as kept beside the new one; empty when none was kept.
  std::string kept_copy_path;
  bool operator==(const StoreHealth&) const = default;
};

// Sound until hydration records what it found. Main thread only.
const StoreHealth& store_health();

// The sentence for the user when the store is not sound, on the first call
// after hydration only; none afterwards and when sound. Main thread only.
std::optional<std::string> take_store_notice();

namespace detail {
void set_store_health(StoreHealth health);  // hydration
void reset_store_health();
}  // namespace detail

}  // namespace app_client_store
