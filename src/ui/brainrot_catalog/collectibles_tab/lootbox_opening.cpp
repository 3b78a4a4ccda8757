#include "src/ui/brainrot_catalog/collectibles_tab/lootbox_opening.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "src/ui/brainrot_catalog/lootbox/lootbox_balance_sync.h"
#include "src/ui/brainrot_catalog/lootbox/lootbox_state.h"
#include "src/ui/chat_messages_api/lootbox/lootbox_open.h"
#include "src/ui/state/economy/lootbox_draw.h"
#include "src/ui/state/identity/session_tasks.h"
#include "src/ui/state/toast/toast.h"
#include "veltra/spawn.h"

namespace tavik::collectibles {

namespace {

void set_count(veltra::Signal<std::uint32_t> lootbox_count, std::uint32_t count) {
  lootbox_count.set(count);
  lootbox::store_lootbox_state(count, lootbox::LOOTBOX_LAST_UTC_HOUR.peek());
}

}  // namespace

std::uint32_t boxes_to_open(LootboxOpenAmount amount, std::uint32_t count) {
  switch (amount) {
    case LootboxOpenAmount::One:
      return std::min<std::uint32_t>(1, count);
    case LootboxOpenAmount::UpToNine:
      return std::min<std::uint32_t>(9, count);
    case LootboxOpenAmount::All:
      break;
  }
  return count;
}

veltra::Task<void> lootbox_open_run(veltra::Signal<std::uint32_t> lootbox_count, std::uint32_t boxes,
                                    std::uint32_t count_before, LootboxOpenAmount amount,
                                    PulledCallback on_pulled) {
  std::optional<std::uint32_t> service_count;
  for (std::uint32_t opened = 0; opened < boxes; ++opened) {
    auto answer = co_await api::open_lootbox(1);
    if (!answer) {
      toast::show_toast(amount == LootboxOpenAmount::One ? kOneBoxFailedToast : kBoxesFailedToast);
      // A lost answer may have opened the box all the same, and a refusal
      // says this device counted wrong: the service's balance tells. Only
      // when it cannot be read either does the count go back to what this
      // run knows (the last answered count, or the count before the press).
      if (!co_await lootbox::read_lootbox_balance(lootbox_count))
        set_count(lootbox_count, service_count.value_or(count_before));
      co_return;
    }
    service_count = static_cast<std::uint32_t>(std::max(answer->remaining_boxes, 0));
    const std::uint32_t still_to_ask = boxes - opened - 1;
    set_count(lootbox_count, *service_count > still_to_ask ? *service_count - still_to_ask : 0);
    std::vector<std::string> pulled = economy::open_lootbox_result(answer->drawn);
    if (on_pulled) on_pulled(std::move(pulled));
  }
}

std::uint32_t open_lootboxes(veltra::Signal<std::uint32_t> lootbox_count, LootboxOpenAmount amount,
                             PulledCallback on_pulled) {
  const std::uint32_t before = lootbox_count.peek();
  const std::uint32_t boxes = boxes_to_open(amount, before);
  if (boxes == 0) return 0;
  set_count(lootbox_count, before - boxes);
  identity::spawn_for_session(lootbox_open_run(lootbox_count, boxes, before, amount, std::move(on_pulled)));
  return boxes;
}

}  // namespace tavik::collectibles
