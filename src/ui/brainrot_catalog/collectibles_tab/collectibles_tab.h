#pragma once
// CollectiblesTab: the Brainrots tab of the home screen (the shell renders
// it inside the home frame, above the tab bar). The collection summary, the
// lootboxes with their nine draw slots, the catalogue grid with its pager,
// the lootbox dialog and the activity log. Page, dialog and log flags live
// in the tab; the lootbox count is the shell's signal, which the background
// tasks credit and refresh. In Law Enforcement mode nothing opens: the toast
// says so. Main thread only.

#include <cstdint>

#include "veltra/vdom/callback.h"
#include "veltra/vdom/element.h"
#include "veltra/vdom/signal.h"

namespace tavik::collectibles {

inline constexpr std::size_t kCardsPerPage = 12;
inline constexpr std::size_t kLootboxSlots = 9;

struct CollectiblesTabProps {
  veltra::Signal<std::uint32_t> lootbox_count;
  veltra::Callback<> go_home;  // the "Brainrots" top bar's back
  bool operator==(const CollectiblesTabProps&) const = default;
};

veltra::Element CollectiblesTab(const CollectiblesTabProps& props);

}  // namespace tavik::collectibles
