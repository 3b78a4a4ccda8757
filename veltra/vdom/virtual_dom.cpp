/*
 * Forwards the public calls to one DomCore, which holds the tree and does the work. The header
 * only forward-declares that class, so whatever needs its full type is defined here.
 */
#include "veltra/vdom/virtual_dom.h"

#include "veltra/vdom/dom_core.h"

namespace veltra {

VirtualDom::VirtualDom(Element (*root)()) : VirtualDom(component(root)) {}

VirtualDom::VirtualDom(Element root)
    : core_(std::make_unique<detail::DomCore>(std::move(detail::ElementAccess::node(root)))) {}

// Defaulted here, where DomCore is complete: unique_ptr cannot delete an incomplete type.
VirtualDom::~VirtualDom() = default;

void VirtualDom::rebuild(MutationWriter& out) { core_->rebuild(out); }
void VirtualDom::render(MutationWriter& out) { core_->render(out); }
bool VirtualDom::has_work() const { return core_->has_work(); }
void VirtualDom::set_work_callback(std::function<void()> on_work) {
  core_->set_work_callback(std::move(on_work));
}

bool VirtualDom::handle_event(std::string_view name, ElementId element, bool bubbles, EventPayload payload) {
  return core_->handle_event(name, element, bubbles, std::move(payload));
}

std::optional<ElementId> VirtualDom::find_key(std::string_view key) const { return core_->find_key(key); }

std::uint64_t VirtualDom::rerenders() const { return core_->rerenders(); }

}  // namespace veltra
