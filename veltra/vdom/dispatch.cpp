// Event dispatch: the target's handlers first, then (when the event bubbles)
// each ancestor's, until a handler stops the propagation.

#include <fmt/format.h>

#include "veltra/fatal.h"
#include "veltra/main_thread.h"
#include "veltra/vdom/dom_core.h"
#include "veltra/vdom/event_names.h"

namespace veltra::detail {

bool DomCore::handle_event(std::string_view name, ElementId element, bool bubbles, EventPayload payload) {
  assert_main_thread("VirtualDom::handle_event");
  name = canonical_event_name(name);
  const std::optional<EventKind> kind = event_kind_for(name);
  if (!kind) return false;
  // The host decodes the payload by the same table: another kind is its bug.
  if (kind_of(payload) != *kind)
    fatal(fmt::format("event \"{}\" was handed the payload of another kind", name));

  return std::visit(
      [&](auto& data) {
        using D = std::decay_t<decltype(data)>;
        Event<D> event(std::move(data));
        std::vector<std::pair<std::shared_ptr<HandlerBase>, Scope*>> handlers;
        for (ElementId id = element; id != 0 && id < nodes_.size();) {
          const NodeSlot slot = nodes_[id];
          if (!slot.node) break;
          handlers.clear();
          bool stop = false;
          for (const Listener& l : slot.node->listeners) {
            if (l.name != name) continue;
            handlers.emplace_back(l.handler, slot.owner);
            stop = stop || l.stop_propagation;
          }
          for (auto& [handler, owner] : handlers) {
            Tracking untracked(nullptr);
            if (owner && owner->mounted) {
              TaskScope::Enter enter(owner->tasks);
              handler->call(&event);
            } else {
              handler->call(&event);
            }
          }
          if (stop) event.stop_propagation();
          if (!bubbles || !event.propagates()) break;
          id = slot.parent;
        }
        return event.default_prevented();
      },
      payload);
}

}  // namespace veltra::detail
