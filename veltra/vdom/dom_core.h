#pragma once
// Internal: the state behind a VirtualDom. The mounted tree (each scope keeps
// the tree of its last render), the element ids, the dirty scopes and the
// queues of stale memos and due reactions. Diffing lives in diff.cpp, event
// dispatch in dispatch.cpp.
//
// The trees a render replaced or unmounted are dead (no id, slot or scope
// points into them) but are freed only by queued work after the render, so
// that freeing them costs the batch's delivery nothing; at the latest by the
// next render, where no loop turns between two.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "veltra/dom/mutation_writer.h"
#include "veltra/spawn.h"
#include "veltra/vdom/element.h"
#include "veltra/vdom/event_data.h"
#include "veltra/vdom/reactions.h"
#include "veltra/vdom/scope.h"

namespace veltra::detail {

// What the runtime knows about one live element id.
struct NodeSlot {
  VNode* node = nullptr;   // in the mounted tree
  ElementId parent = 0;    // the DOM parent's id (0: the mount element)
  Scope* owner = nullptr;  // the scope whose render made the node
};

class DomCore {
 public:
  explicit DomCore(VNode root);
  ~DomCore();
  DomCore(const DomCore&) = delete;
  DomCore& operator=(const DomCore&) = delete;

  void rebuild(MutationWriter& out);
  void render(MutationWriter& out);
  bool has_work() const { return !dirty_.empty() || !stale_memos_.empty(); }
  void set_work_callback(std::function<void()> on_work) { on_work_ = std::move(on_work); }
  bool handle_event(std::string_view name, ElementId element, bool bubbles, EventPayload payload);
  std::optional<ElementId> find_key(std::string_view key) const;
  std::uint64_t rerenders() const { return rerenders_; }

  void mark_dirty(Scope& scope);
  void queue_memo(MemoBase& memo);
  void queue_reaction(Reaction& reaction);

 private:
  // diff.cpp
  void create(VNode& n, ElementId parent, Scope* owner, std::vector<ElementId>& roots);
  void create_element(VNode& n, ElementId parent, Scope* owner);
  // Describes a new subtree for the writer, giving ids and mounting its
  // components on the way.
  static constexpr std::uint32_t kNoIndex = static_cast<std::uint32_t>(-1);
  void collect(VNode& n, ElementId parent, std::uint32_t parent_index, Scope* owner);
  void diff(VNode& old, VNode& next, ElementId parent, Scope* owner);
  void diff_element(VNode& old, VNode& next, Scope* owner);
  void diff_component(VNode& old, VNode& next, ElementId parent, Scope* owner);
  void diff_children(std::vector<VNode>& old, std::vector<VNode>& next, ElementId parent, Scope* owner,
                     bool whole_list);
  // Pairs old[old_begin..old_end) with next[next_begin..next_end) by position.
  void diff_range(std::vector<VNode>& old, std::size_t old_begin, std::size_t old_end,
                  std::vector<VNode>& next, std::size_t next_begin, std::size_t next_end, ElementId parent,
                  Scope* owner);
  void diff_keyed(std::vector<VNode>& old, std::vector<VNode>& next, ElementId parent, Scope* owner,
                  bool whole_list);
  void diff_attributes(const VNode& old, const VNode& next, ElementId id);
  void diff_listeners(const VNode& old, const VNode& next, ElementId id);
  void replace(VNode& old, VNode& next, ElementId parent, Scope* owner);
  // Creates `next` and appends it to `parent`, whose child list it is whole.
  void append_created(std::vector<VNode>& next, ElementId parent, Scope* owner);
  Scope& created_scope(VNode& n, Scope* owner, ElementId parent);

  // unmount.cpp
  // Empties `parent`, whose whole child list `old` is, and unmounts `old`.
  void clear_children(std::vector<VNode>& old, ElementId parent);
  void remove(VNode& n);   // writes the removal of its DOM nodes, then unmounts
  void unmount(VNode& n);  // frees ids and drops scopes; writes nothing
  void roots_of(const VNode& n, std::vector<ElementId>& out) const;
  ElementId first_root(const VNode& n) const;
  ElementId last_root(const VNode& n) const;
  static bool has_inner_html(const VNode& n);

  // attribute_writes.cpp
  void write_attribute(ElementId id, const Attribute& a);
  void clear_attribute(ElementId id, const Attribute& a);

  // dom_core.cpp
  Scope& mount_scope(ComponentData& c, Scope* parent, ElementId parent_element);
  void render_scope(Scope& scope);
  // After the scope's root moved into place: its top node's slot follows.
  void point_slot_at_root(Scope& scope);
  void drop_scope(Scope& scope);
  ElementId alloc_id(VNode& n, ElementId parent, Scope* owner);
  void free_id(ElementId id);
  void flush_memos();
  void schedule_reactions();
  void run_reactions();
  void schedule_sweep();  // frees the graveyard as queued work
  void signal_work();

  MutationWriter* out_ = nullptr;
  VNode root_;
  bool built_ = false;
  bool rendering_ = false;
  bool reemit_ = false;  // rebuild of a page that started over: same tree, fresh ids
  std::vector<NodeSlot> nodes_;
  std::vector<ElementId> free_ids_;
  Subtree subtree_;  // create_element's description of a new subtree, reused
  LiveScopes scopes_;
  std::vector<SlotRef> dirty_;
  std::vector<SlotRef> stale_memos_;
  std::vector<SlotRef> reactions_;
  std::function<void()> on_work_;
  bool work_signalled_ = false;
  bool reactions_scheduled_ = false;
  std::uint64_t rerenders_ = 0;
  std::vector<VNode> graveyard_;  // dead trees, not yet freed
  bool sweep_scheduled_ = false;
  TaskScope internal_tasks_;  // last: its tasks go first
};

}  // namespace veltra::detail
