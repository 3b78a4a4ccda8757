#pragma once
// The in-memory DOM: applies mutation batches (mutation_writer.h) the way the
// page's interpreter applies them, so that components can be rendered and
// inspected without a web view.
//
// The tree starts with the mount element (id 0, a div carrying
// data-veltra-id="0"). Batches are applied in order and share one string
// table, as on the page. A batch the page would choke on is refused with an
// error: malformed bytes (nothing applied), or an operation that names an
// unknown node, reuses a live id, moves the mount element, would put a node
// inside itself, gives an element operation to a text node or defines a
// template with a name the page's DOM refuses (operations before it stay
// applied, as on the page). After an error the tree and the
// writer are out of step; start both over.

#include <cstddef>
#include <cstdint>
#include <expected>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "veltra/dom/dom_node.h"
#include "veltra/dom/mutation_reader.h"

namespace veltra {

class DomTree {
 public:
  DomTree();
  ~DomTree();
  DomTree(const DomTree&) = delete;
  DomTree& operator=(const DomTree&) = delete;

  std::expected<void, MutationError> apply(std::span<const std::uint8_t> batch);
  // The page started over: only an empty mount element, no string table, no
  // pending "mounted" events.
  void reset();

  const DomNode& root() const { return *root_; }
  // Any live node, attached or not.
  const DomNode* find(ElementId id) const;
  std::size_t live_node_count() const { return nodes_.size(); }

  // Queries over the attached nodes (the mount element and what lies under
  // it), in document order.
  std::vector<const DomNode*> find_all(const std::function<bool(const DomNode&)>& match) const;
  // Elements whose own text (direct text children) equals `text`.
  std::vector<const DomNode*> find_by_text(std::string_view text) const;
  // Elements whose attribute `name` (as getAttribute reads it) equals `value`.
  std::vector<const DomNode*> find_by_attribute(std::string_view name, std::string_view value) const;

  // The mount element's inner HTML as the page serialises it.
  std::string html() const;

  // Elements whose "mounted" listener was added, in the order added, for
  // every batch applied since the last call. An element whose id was freed
  // before its batch ended is left out.
  std::vector<ElementId> take_mounted();

 private:
  friend class DomTreeApplier;

  DomNode* node(ElementId id) const;
  DomNode* make(DomNodeKind kind, ElementId id);
  void free_subtree(DomNode* node);

  MutationReader reader_;
  std::unordered_map<ElementId, std::unique_ptr<DomNode>> nodes_;
  DomNode* root_ = nullptr;
  std::uint64_t next_serial_ = 0;
  std::vector<std::pair<ElementId, std::uint64_t>> pending_mounted_;
  std::vector<ElementId> mounted_;
};

}  // namespace veltra
