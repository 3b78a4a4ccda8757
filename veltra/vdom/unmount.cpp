// Removing mounted nodes: the removal written to the page, then the ids freed
// and the scopes dropped, and the page roots a node stands for.

#include <utility>
#include <vector>

#include "veltra/vdom/dom_core.h"

namespace veltra::detail {

// An element whose markup is set whole: its children are not the page's
// nodes of its own.
bool DomCore::has_inner_html(const VNode& n) {
  for (const Attribute& a : n.attrs) {
    if (a.kind == AttrKind::InnerHtml) return true;
  }
  return false;
}

// One emptying of the element instead of a removal per child: the page drops
// the whole list at once, as it does for a list cleared by hand.
void DomCore::clear_children(std::vector<VNode>& old, ElementId parent) {
  out_->set_inner_html(parent, "");
  for (VNode& c : old) unmount(c);
}

void DomCore::remove(VNode& n) {
  const VNode* top = &n;
  while (top->kind == NodeKind::Component) top = &top->component->scope->root;
  if (top->kind != NodeKind::Fragment) {
    // One root: no list to gather (a list row is usually an element, or a
    // component that renders one).
    out_->remove(top->id);
    unmount(n);
    return;
  }
  std::vector<ElementId> roots;
  roots_of(n, roots);
  for (ElementId id : roots) out_->remove(id);
  unmount(n);
}

// Ids are freed last node first: the free list hands them out again in
// preorder, so a new subtree of the same shape gets one run of ids.
void DomCore::unmount(VNode& n) {
  switch (n.kind) {
    case NodeKind::Placeholder:
    case NodeKind::Text:
      free_id(n.id);
      return;
    case NodeKind::Element:
      if (!has_inner_html(n)) {
        for (auto c = n.children.rbegin(); c != n.children.rend(); ++c) unmount(*c);
      }
      free_id(n.id);
      return;
    case NodeKind::Fragment:
      for (auto c = n.children.rbegin(); c != n.children.rend(); ++c) unmount(*c);
      return;
    case NodeKind::Component:
      if (Scope* scope = std::exchange(n.component->scope, nullptr)) drop_scope(*scope);
      return;
  }
}

void DomCore::roots_of(const VNode& n, std::vector<ElementId>& out) const {
  switch (n.kind) {
    case NodeKind::Placeholder:
    case NodeKind::Text:
    case NodeKind::Element:
      out.push_back(n.id);
      return;
    case NodeKind::Fragment:
      for (const VNode& c : n.children) roots_of(c, out);
      return;
    case NodeKind::Component:
      roots_of(n.component->scope->root, out);
      return;
  }
}

ElementId DomCore::first_root(const VNode& n) const {
  switch (n.kind) {
    case NodeKind::Fragment:
      return first_root(n.children.front());
    case NodeKind::Component:
      return first_root(n.component->scope->root);
    default:
      return n.id;
  }
}

ElementId DomCore::last_root(const VNode& n) const {
  switch (n.kind) {
    case NodeKind::Fragment:
      return last_root(n.children.back());
    case NodeKind::Component:
      return last_root(n.component->scope->root);
    default:
      return n.id;
  }
}

}  // namespace veltra::detail
