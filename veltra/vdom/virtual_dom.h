#pragma once
// VirtualDom: a mounted component tree and what the host drives it with.
//
//   VirtualDom dom(App);
//   dom.set_work_callback([] { /* post a render request to the loop */ });
//   dom.rebuild(writer);   // the page said "initialize": full build into element 0
//   ... when has_work() and the page has acknowledged the last batch:
//   dom.render(writer);    // renders the dirty components, writes the changes
//   bool cancel = dom.handle_event("click", id, true, MouseData{...});
//
// Renders happen only inside rebuild/render: state changes between two
// renders are merged into one. Effects run after the render, on the next turn
// of the main loop (so after the host has sent the batch), and the trees the
// render replaced or unmounted are freed after them. Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>

#include "veltra/dom/mutation_writer.h"
#include "veltra/vdom/element.h"
#include "veltra/vdom/event_data.h"

namespace veltra {

namespace detail {
class DomCore;
}

class VirtualDom {
 public:
  explicit VirtualDom(Element (*root)());
  // Mounts any element, usually component(App, props).
  explicit VirtualDom(Element root);
  template <typename P>
  VirtualDom(Element (*root)(const P&), std::type_identity_t<P> props)
      : VirtualDom(component(root, std::move(props))) {}
  ~VirtualDom();
  VirtualDom(const VirtualDom&) = delete;
  VirtualDom& operator=(const VirtualDom&) = delete;

  // Writes the whole tree into the mount element (id 0). Called again after
  // the page started over, it sends the same tree again under fresh ids
  // (component state is kept).
  void rebuild(MutationWriter& out);
  // Renders the dirty components and writes the changes.
  void render(MutationWriter& out);
  // Whether a render would do something.
  bool has_work() const;
  // Called when the tree goes from idle to having work (from inside a signal
  // write: post a request, don't render there).
  void set_work_callback(std::function<void()> on_work);

  // Runs the handlers of an event the page reported for `element`; returns
  // whether one of them asked to prevent the default action. An unknown
  // event name runs nothing. The payload must be of the kind the name
  // carries (event_kind_for).
  bool handle_event(std::string_view name, ElementId element, bool bubbles, EventPayload payload);

  // The first DOM node of the keyed node with `key` (for tests).
  std::optional<ElementId> find_key(std::string_view key) const;
  // How many times a mounted component's body ran again since the tree was
  // built (for tests: what a change re-renders).
  std::uint64_t rerenders() const;

 private:
  std::unique_ptr<detail::DomCore> core_;
};

}  // namespace veltra
