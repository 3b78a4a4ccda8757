/*
 * Fits the runtime's virtual DOM to the window's root interface by passing each call on to the one
 * VirtualDom it owns, with no state or checks of its own.
 */
#include "desktop_host/vdom_root.h"

#include "veltra/vdom/virtual_dom.h"

namespace tavik::desktop_host {

namespace {

class VdomRoot final : public WindowRoot {
 public:
  explicit VdomRoot(veltra::Element (*root)()) : dom_(root) {}

  void rebuild(veltra::MutationWriter& out) override { dom_.rebuild(out); }
  bool has_work() override { return dom_.has_work(); }
  void render(veltra::MutationWriter& out) override { dom_.render(out); }
  void set_wake(std::function<void()> wake) override { dom_.set_work_callback(std::move(wake)); }

  bool dispatch_event(DomEvent event) override {
    // The payload is moved on, so the event is spent afterwards; the result is handed back
    // unchanged.
    return dom_.handle_event(event.name, event.element, event.bubbles, std::move(event.payload));
  }

 private:
  veltra::VirtualDom dom_;
};

}  // namespace

std::unique_ptr<WindowRoot> make_vdom_root(veltra::Element (*root)()) {
  return std::make_unique<VdomRoot>(root);
}

}  // namespace tavik::desktop_host
