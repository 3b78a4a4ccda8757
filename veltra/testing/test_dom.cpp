/*
 * Drives a component tree against an in-memory page. The virtual DOM writes a batch, apply()
 * counts its operations, changes the page tree and reports mounted nodes back as events, and
 * settle() repeats this until the loop is idle and no render is pending. Events, clock moves and
 * reloads all end in settle(), so a lookup made afterwards sees the finished tree. Element ids tie
 * the virtual tree to the page tree. A batch that cannot be read or applied throws, and so does a
 * tree that never comes to rest.
 */
#include "veltra/testing/test_dom.h"

#include <algorithm>
#include <memory>
#include <stdexcept>

#include "veltra/dom/dom_html.h"
#include "veltra/testing/run.h"

namespace veltra::testing {

namespace {

// Settling more often than this means the tree never stops changing.
constexpr int kSettleLimit = 1000;

// A page element without layout: measurements read zero, actions succeed.
class TestElement final : public HostElement {
 public:
  explicit TestElement(ElementId id) : id_(id) {}
  ElementId id() const override { return id_; }
  Task<ElementResult<std::pair<double, double>>> query_scroll_offset() override {
    co_return std::pair(0.0, 0.0);
  }
  Task<ElementResult<std::pair<double, double>>> query_scroll_size() override {
    co_return std::pair(0.0, 0.0);
  }
  Task<ElementResult<Rect>> query_client_rect() override { co_return Rect{}; }
  Task<ElementResult<void>> scroll_into_view(ScrollToOptions) override { co_return ElementResult<void>(); }
  Task<ElementResult<void>> scroll_to_point(double, double, ScrollBehavior) override {
    co_return ElementResult<void>();
  }
  Task<ElementResult<void>> set_element_focus(bool) override { co_return ElementResult<void>(); }

 private:
  ElementId id_;
};

// Counts the operations of a batch by kind.
class OpCounter final : public MutationVisitor {
 public:
  explicit OpCounter(std::vector<std::size_t>& counts) : counts_(counts) {
    // Zeroing here makes the counts cover one batch only. add() indexes without a bounds check, so
    // no operation passed to it may have a value above RemoveEventListener.
    counts_.assign(static_cast<std::size_t>(MutationOp::RemoveEventListener) + 1, 0);
  }
  Result create_element(ElementId, std::string_view) override { return add(MutationOp::CreateElement); }
  Result create_element_ns(ElementId, std::string_view, std::string_view) override {
    return add(MutationOp::CreateElementNs);
  }
  Result create_text(ElementId, std::string_view) override { return add(MutationOp::CreateText); }
  Result create_placeholder(ElementId) override { return add(MutationOp::CreatePlaceholder); }
  Result set_attribute(ElementId, std::string_view, std::string_view) override {
    return add(MutationOp::SetAttribute);
  }
  Result set_attribute_ns(ElementId, std::string_view, std::string_view, std::string_view) override {
    return add(MutationOp::SetAttributeNs);
  }
  Result remove_attribute(ElementId, std::string_view) override { return add(MutationOp::RemoveAttribute); }
  Result set_property(ElementId, std::string_view, std::string_view) override {
    return add(MutationOp::SetProperty);
  }
  Result set_bool_property(ElementId, std::string_view, bool) override {
    return add(MutationOp::SetBoolProperty);
  }
  Result set_text(ElementId, std::string_view) override { return add(MutationOp::SetText); }
  Result set_inner_html(ElementId, std::string_view) override { return add(MutationOp::SetInnerHtml); }
  Result append_children(ElementId, std::span<const ElementId>) override {
    return add(MutationOp::AppendChildren);
  }
  Result insert_before(ElementId, std::span<const ElementId>) override {
    return add(MutationOp::InsertBefore);
  }
  Result insert_after(ElementId, std::span<const ElementId>) override { return add(MutationOp::InsertAfter); }
  Result replace_with(ElementId, std::span<const ElementId>) override { return add(MutationOp::ReplaceWith); }
  Result remove(ElementId) override { return add(MutationOp::Remove); }
  Result new_event_listener(ElementId, std::string_view, bool) override {
    return add(MutationOp::NewEventListener);
  }
  Result remove_event_listener(ElementId, std::string_view) override {
    return add(MutationOp::RemoveEventListener);
  }

 private:
  Result add(MutationOp op) {
    ++counts_[static_cast<std::size_t>(op)];
    return {};
  }
  std::vector<std::size_t>& counts_;
};

// Strips spaces, tabs and newlines only. The result is a view into the argument and must not
// outlive it.
std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\n')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\n')) s.remove_suffix(1);
  return s;
}

std::optional<ElementId> first(const std::vector<const DomNode*>& nodes) {
  if (nodes.empty()) return std::nullopt;
  return nodes.front()->id();
}

}  // namespace

TestDom::TestDom(Element (*root)()) : TestDom(component(root)) {}

TestDom::TestDom(Element root) : vdom_(std::move(root)) {
  // The first build is a full one and has to reach the page tree before settle(), which only
  // renders changes that are still pending.
  vdom_.rebuild(writer_);
  apply(writer_.finish());
  settle();
}

TestDom::~TestDom() = default;

void TestDom::apply(std::vector<std::uint8_t> batch) {
  OpCounter counter(last_counts_);
  // The counting pass reads the whole batch before the tree is touched, so a malformed batch
  // throws with the page tree unchanged.
  if (auto counted = counter_reader_.read(batch, counter); !counted) {
    throw std::runtime_error("TestDom: malformed batch: " + counted.error().message);
  }
  if (auto applied = tree_.apply(batch); !applied) {
    throw std::runtime_error("TestDom: the page would refuse this batch: " + applied.error().message);
  }
  ++batches_;
  // Runs after the tree holds the new nodes, so mounted handlers can refer to them. Work those
  // handlers cause is not rendered here; the settle() that follows every apply() picks it up.
  deliver_mounted();
}

void TestDom::deliver_mounted() {
  for (ElementId id : tree_.take_mounted()) {
    // The false means the event does not bubble: only the mounted element itself hears it.
    vdom_.handle_event("mounted", id, false, MountedData{std::make_shared<TestElement>(id)});
  }
}

void TestDom::settle() {
  for (int i = 0; i < kSettleLimit; ++i) {
    // Tasks run before the check because they may mark components for rendering. If an event
    // changes state once and its render causes no further work, the first pass renders and the
    // second finds nothing and returns.
    run_until_idle();
    if (!vdom_.has_work()) return;
    vdom_.render(writer_);
    apply(writer_.finish());
  }
  throw std::runtime_error("TestDom::settle: the tree keeps changing");
}

void TestDom::advance(std::int64_t ms) {
  // The clock fires every due timer before settle() renders. With timers due in 30 and 60 ms,
  // advance(100) wakes both and only then renders, so a state between the two is not seen in the
  // page tree.
  clock_.advance(ms);
  settle();
}

void TestDom::reload() {
  // Tree, writer and counting reader are reset together because the full build that follows starts
  // a new stream of batches. The virtual DOM object and the clock are kept.
  tree_.reset();
  writer_.reset();
  counter_reader_.reset();
  vdom_.rebuild(writer_);
  apply(writer_.finish());
  settle();
}

std::optional<ElementId> TestDom::find_by_id(std::string_view dom_id) const {
  return first(tree_.find_by_attribute("id", dom_id));
}

std::optional<ElementId> TestDom::find_by_text(std::string_view own_text) const {
  return first(tree_.find_by_text(own_text));
}

std::optional<ElementId> TestDom::find_by_attribute(std::string_view name, std::string_view value) const {
  return first(tree_.find_by_attribute(name, value));
}

std::vector<ElementId> TestDom::find_all_by_attribute(std::string_view name, std::string_view value) const {
  std::vector<ElementId> out;
  for (const DomNode* n : tree_.find_by_attribute(name, value)) out.push_back(n->id());
  return out;
}

// The key is looked up in the virtual DOM, while the other finders search the page tree.
std::optional<ElementId> TestDom::find_by_key(std::string_view key) const { return vdom_.find_key(key); }

bool TestDom::fire(ElementId target, std::string_view name, EventPayload payload, bool bubbles) {
  // The answer is taken from the dispatch itself, before settling. Settling may remove elements,
  // the target included, so look ids up again after firing.
  const bool prevented = vdom_.handle_event(name, target, bubbles, std::move(payload));
  settle();
  return prevented;
}

bool TestDom::input(ElementId target, std::string value) {
  FormData data;
  // The value travels only in the event. Nothing here writes it to the node, so property(target,
  // "value") changes only when a batch sets it.
  data.value = std::move(value);
  return fire(target, "input", std::move(data));
}

const DomNode& TestDom::node(ElementId id) const {
  // The reference points into the page tree, and a later batch may remove the node, so do not keep
  // it across a call that settles.
  const DomNode* n = tree_.find(id);
  if (!n) throw std::runtime_error("TestDom: no live node " + std::to_string(id));
  return *n;
}

std::optional<std::string> TestDom::attribute(ElementId id, std::string_view name) const {
  const std::string* v = node(id).attribute(name);
  // An absent attribute gives nullopt, while one that is present but empty gives an empty string.
  if (!v) return std::nullopt;
  return *v;
}

std::optional<std::string> TestDom::style(ElementId id, std::string_view property) const {
  std::optional<std::string> css = attribute(id, "style");
  if (!css) return std::nullopt;
  // Overwritten on each match, so the last declaration wins: "color: red; color: blue" gives
  // "blue" for "color".
  std::optional<std::string> found;
  std::string_view rest = *css;
  while (!rest.empty()) {
    // Declarations end at a ';' outside parentheses (url(...), var(...)).
    std::size_t end = 0;
    int depth = 0;
    for (; end < rest.size(); ++end) {
      if (rest[end] == '(') ++depth;
      // A stray ')' leaves the depth at zero; going below would keep later semicolons from ending
      // a declaration.
      if (rest[end] == ')' && depth > 0) --depth;
      if (rest[end] == ';' && depth == 0) break;
    }
    std::string_view decl = rest.substr(0, end);
    // The last declaration may lack a ';'. For "color: red", end and size are both 10, so the min
    // removes 10 characters rather than 11, which remove_prefix does not allow.
    rest.remove_prefix(std::min(end + 1, rest.size()));
    // Only the first colon separates name from value, so "background: url(data:x)" yields
    // "url(data:x)".
    std::size_t colon = decl.find(':');
    if (colon == std::string_view::npos) continue;
    if (trim(decl.substr(0, colon)) == property) found = std::string(trim(decl.substr(colon + 1)));
  }
  return found;
}

std::optional<std::string> TestDom::property(ElementId id, std::string_view name) const {
  const DomProperty* p = node(id).property(name);
  if (!p) return std::nullopt;
  // Booleans come back as words, so a false property reads "false" and only a missing one gives
  // nullopt.
  if (const bool* b = std::get_if<bool>(p)) return *b ? "true" : "false";
  return std::get<std::string>(*p);
}

std::string TestDom::text(ElementId id) const { return node(id).text_content(); }
std::string TestDom::html() const { return children_to_html(tree_.root()); }
std::string TestDom::html(ElementId id) const { return to_html(node(id)); }

std::size_t TestDom::last_batch_count(MutationOp op) const {
  const auto i = static_cast<std::size_t>(op);
  // The table is empty until a first batch is counted, hence the bounds check.
  return i < last_counts_.size() ? last_counts_[i] : 0;
}

std::vector<const DomNode*> element_children(const DomNode& node) {
  std::vector<const DomNode*> out;
  for (const DomNode* child : node.children()) {
    if (child->is_element()) out.push_back(child);
  }
  return out;
}

}  // namespace veltra::testing
