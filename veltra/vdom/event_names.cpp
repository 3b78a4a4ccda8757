/*
 * Turns DOM event names into payload kinds through a table built from VELTRA_EVENT_NAMES on the
 * first lookup.
 */
#include "veltra/vdom/event_names.h"

#include <string>
#include <unordered_map>

namespace veltra {

std::string_view canonical_event_name(std::string_view name) {
  return name == "doubleclick" ? std::string_view("dblclick") : name;
}

std::optional<EventKind> event_kind_for(std::string_view name) {
  // The keys are views of string literals, so they outlive every lookup; matching is exact, so
  // "Click" finds nothing.
  static const std::unordered_map<std::string_view, EventKind> table = [] {
    std::unordered_map<std::string_view, EventKind> t;
#define VELTRA_ADD_EVENT(kind, name) t.emplace(#name, EventKind::kind);
    VELTRA_EVENT_NAMES(VELTRA_ADD_EVENT)
#undef VELTRA_ADD_EVENT
    t.emplace("doubleclick", EventKind::Mouse);
    return t;
  }();
  auto it = table.find(name);
  if (it == table.end()) return std::nullopt;
  return it->second;
}

}  // namespace veltra
