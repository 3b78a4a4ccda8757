#include "desktop_host/vdom_root.h"

#include <limits>

#include "desktop_host/host_log.h"
#include "veltra/vdom/event_names.h"
#include "veltra/vdom/virtual_dom.h"

namespace tavik::desktop_host {

namespace {

// The payload of a kind with every field at its default. The fields of the
// page's record are not read yet: handlers get the event, not its readings.
veltra::EventPayload empty_payload(veltra::EventKind kind) {
  veltra::EventPayload payload;
  [&]<std::size_t... I>(std::index_sequence<I...>) {
    ((static_cast<std::size_t>(kind) == I ? (payload.emplace<I>(), 0) : 0), ...);
  }
  (std::make_index_sequence<std::variant_size_v<veltra::EventPayload>>());
  return payload;
}

class VdomRoot final : public WindowRoot {
 public:
  explicit VdomRoot(veltra::Element (*root)()) : dom_(root) {}

  void rebuild(veltra::MutationWriter& out) override { dom_.rebuild(out); }
  bool has_work() override { return dom_.has_work(); }
  void render(veltra::MutationWriter& out) override { dom_.render(out); }
  void set_wake(std::function<void()> wake) override { dom_.set_work_callback(std::move(wake)); }

  bool dispatch_event(const DomEventRecord& event) override {
    auto kind = veltra::event_kind_for(event.name);
    if (!kind) {
      host_log()->error("page event \"{}\" is of no known kind", event.name);
      return false;
    }
    if (event.element > std::numeric_limits<veltra::ElementId>::max()) return false;
    return dom_.handle_event(event.name, static_cast<veltra::ElementId>(event.element), event.bubbles,
                             empty_payload(*kind));
  }

 private:
  veltra::VirtualDom dom_;
};

}  // namespace

std::unique_ptr<WindowRoot> make_vdom_root(veltra::Element (*root)()) {
  return std::make_unique<VdomRoot>(root);
}

}  // namespace tavik::desktop_host
