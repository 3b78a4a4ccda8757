#pragma once
// TestDom: a component tree rendered headlessly. A VirtualDom writes its
// batches into an in-memory DOM exactly as the host would send them to the
// page; events go through the same dispatch as the host's; time is a virtual
// clock. Every call that changes something settles afterwards: renders, runs
// tasks and effects, and repeats until nothing is left to do. Scripts the
// tree evaluates go to a FakeDocument, whose page part the test plays;
// texts it copies go to a FakeClipboard.
//
//   veltra::testing::TestDom dom(Counter);
//   dom.click(*dom.find_by_id("plus"));
//   EXPECT_EQ(dom.text(*dom.find_by_id("count")), "1");

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "veltra/dom/dom_tree.h"
#include "veltra/dom/mutation_writer.h"
#include "veltra/testing/fake_clipboard.h"
#include "veltra/testing/fake_document.h"
#include "veltra/testing/virtual_clock.h"
#include "veltra/vdom/event_data.h"
#include "veltra/vdom/virtual_dom.h"

namespace veltra::testing {

class TestDom {
 public:
  explicit TestDom(Element (*root)());
  template <typename P>
  TestDom(Element (*root)(const P&), std::type_identity_t<P> props)
      : TestDom(component(root, std::move(props))) {}
  ~TestDom();
  TestDom(const TestDom&) = delete;
  TestDom& operator=(const TestDom&) = delete;

  // Renders, runs tasks and effects, and again, until the tree is idle.
  void settle();
  // Moves the virtual clock (firing due timers in order), then settles.
  void advance(std::int64_t ms);
  // The page starts over ("initialize"): a fresh DOM receives a full build.
  void reload();

  // Elements in document order; the first match.
  std::optional<ElementId> find_by_id(std::string_view dom_id) const;
  std::optional<ElementId> find_by_text(std::string_view own_text) const;
  std::optional<ElementId> find_by_attribute(std::string_view name, std::string_view value) const;
  std::optional<ElementId> find_by_key(std::string_view key) const;
  std::vector<ElementId> find_all_by_attribute(std::string_view name, std::string_view value) const;

  // Reports an event through the host's dispatch, then settles. Returns
  // whether a handler prevented the default action.
  bool fire(ElementId target, std::string_view name, EventPayload payload, bool bubbles = true);
  bool click(ElementId target) { return fire(target, "click", MouseData{}); }
  bool input(ElementId target, std::string value);

  const DomNode& node(ElementId id) const;  // throws when the id is not live
  std::optional<std::string> attribute(ElementId id, std::string_view name) const;
  // One declaration of the element's inline style ("color" of "color: red;").
  std::optional<std::string> style(ElementId id, std::string_view property) const;
  std::optional<std::string> property(ElementId id, std::string_view name) const;
  std::string text(ElementId id) const;  // text content
  std::string html() const;              // the mount element's inner HTML
  std::string html(ElementId id) const;  // one node's outer HTML

  // How many operations of one kind the last applied batch held.
  std::size_t last_batch_count(MutationOp op) const;
  std::size_t batches_applied() const { return batches_; }

  VirtualDom& vdom() { return vdom_; }
  const DomTree& tree() const { return tree_; }
  VirtualClock& clock() { return clock_; }
  FakeDocument& document() { return document_; }
  FakeClipboard& clipboard() { return clipboard_; }

 private:
  explicit TestDom(Element root);
  void apply(std::vector<std::uint8_t> batch);
  void deliver_mounted();

  VirtualClock clock_;
  // Before the tree: its first render may already evaluate scripts.
  FakeDocument document_;
  DocumentInstallation document_installation_{document_};
  FakeClipboard clipboard_;
  VirtualDom vdom_;
  DomTree tree_;
  MutationWriter writer_;
  MutationReader counter_reader_;
  std::vector<std::size_t> last_counts_;
  std::size_t batches_ = 0;
};

// The node's element children, in order (text nodes left out).
std::vector<const DomNode*> element_children(const DomNode& node);

}  // namespace veltra::testing
