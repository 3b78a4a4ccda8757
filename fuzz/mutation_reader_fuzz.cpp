// Arbitrary bytes as one mutation batch. Besides not crashing: a refused
// batch reaches the visitor not at all, and a batch that reads, written again
// operation by operation, reads as the same operations. Written again, every
// clone of a template is its plain operations: a tree that takes the batch
// comes out the same from both.

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "veltra/dom/dom_tree.h"
#include "veltra/dom/mutation_reader.h"

namespace {

using veltra::ElementId;

// Aborts in every build, unlike assert, which NDEBUG removes, so the fuzzer stops on the input
// that broke a property.
void check(bool ok) {
  if (!ok) std::abort();
}

// Writes down every operation and, when given a writer, writes it again.
class Recorder final : public veltra::MutationVisitor {
 public:
  // The writer is borrowed and must outlive the recorder. Without one, the operations are only
  // logged.
  explicit Recorder(veltra::MutationWriter* writer = nullptr) : writer_(writer) {}
  // One line for each operation, in the order the reader made the calls. Lines are never removed,
  // so an empty log means the visitor was not called.
  std::vector<std::string> calls;

  // The operation's name and all its arguments go into the line, so a changed id or tag shows up
  // when two logs are compared. The text is copied into the log, and the recorder keeps no view
  // after the call.
  Result create_element(ElementId id, std::string_view tag) override {
    return note(fmt::format("element {} {}", id, tag), [&](auto& w) { w.create_element(id, tag); });
  }
  Result create_element_ns(ElementId id, std::string_view tag, std::string_view ns) override {
    return note(fmt::format("element_ns {} {} {}", id, tag, ns),
                [&](auto& w) { w.create_element_ns(id, tag, ns); });
  }
  Result create_text(ElementId id, std::string_view text) override {
    return note(fmt::format("text {} {}", id, text), [&](auto& w) { w.create_text(id, text); });
  }
  Result create_placeholder(ElementId id) override {
    return note(fmt::format("placeholder {}", id), [&](auto& w) { w.create_placeholder(id); });
  }
  Result set_attribute(ElementId id, std::string_view name, std::string_view value) override {
    return note(fmt::format("attribute {} {}={}", id, name, value),
                [&](auto& w) { w.set_attribute(id, name, value); });
  }
  // The log puts the namespace before the name, but the writer takes the name first. Both are
  // string views, so swapping them would still compile and only show as differing logs.
  Result set_attribute_ns(ElementId id, std::string_view name, std::string_view ns,
                          std::string_view value) override {
    return note(fmt::format("attribute_ns {} {} {}={}", id, ns, name, value),
                [&](auto& w) { w.set_attribute_ns(id, name, ns, value); });
  }
  Result remove_attribute(ElementId id, std::string_view name) override {
    return note(fmt::format("remove_attribute {} {}", id, name),
                [&](auto& w) { w.remove_attribute(id, name); });
  }
  Result set_property(ElementId id, std::string_view name, std::string_view value) override {
    return note(fmt::format("property {} {}={}", id, name, value),
                [&](auto& w) { w.set_property(id, name, value); });
  }
  // The line has its own prefix, so a true flag ("bool_property 3 checked=true") differs from the
  // text "true" ("property 3 checked=true").
  Result set_bool_property(ElementId id, std::string_view name, bool value) override {
    return note(fmt::format("bool_property {} {}={}", id, name, value),
                [&](auto& w) { w.set_bool_property(id, name, value); });
  }
  Result set_text(ElementId id, std::string_view text) override {
    return note(fmt::format("set_text {} {}", id, text), [&](auto& w) { w.set_text(id, text); });
  }
  Result set_inner_html(ElementId id, std::string_view html) override {
    return note(fmt::format("inner_html {} {}", id, html), [&](auto& w) { w.set_inner_html(id, html); });
  }
  // The ids are joined in their order, since that order decides where the nodes land: nodes 2 and
  // 3 under parent 1 give "append 1 [2,3]", and an empty span gives "append 1 []".
  Result append_children(ElementId parent, std::span<const ElementId> nodes) override {
    return note(fmt::format("append {} [{}]", parent, fmt::join(nodes, ",")),
                [&](auto& w) { w.append_children(parent, nodes); });
  }
  Result insert_before(ElementId anchor, std::span<const ElementId> nodes) override {
    return note(fmt::format("before {} [{}]", anchor, fmt::join(nodes, ",")),
                [&](auto& w) { w.insert_before(anchor, nodes); });
  }
  Result insert_after(ElementId anchor, std::span<const ElementId> nodes) override {
    return note(fmt::format("after {} [{}]", anchor, fmt::join(nodes, ",")),
                [&](auto& w) { w.insert_after(anchor, nodes); });
  }
  Result replace_with(ElementId old, std::span<const ElementId> nodes) override {
    return note(fmt::format("replace {} [{}]", old, fmt::join(nodes, ",")),
                [&](auto& w) { w.replace_with(old, nodes); });
  }
  Result remove(ElementId id) override {
    return note(fmt::format("remove {}", id), [&](auto& w) { w.remove(id); });
  }
  // The flag is part of the line, so a listener that loses stop_propagation on the way through the
  // writer is noticed.
  Result new_event_listener(ElementId id, std::string_view event, bool stop_propagation) override {
    return note(fmt::format("listen {} {} {}", id, event, stop_propagation),
                [&](auto& w) { w.new_event_listener(id, event, stop_propagation); });
  }
  Result remove_event_listener(ElementId id, std::string_view event) override {
    return note(fmt::format("unlisten {} {}", id, event),
                [&](auto& w) { w.remove_event_listener(id, event); });
  }

 private:
  // Every operation passes through here: it is logged first, then replayed if there is a writer.
  // The result is always success, so this visitor never refuses an operation.
  template <typename Write>
  Result note(std::string call, Write write) {
    calls.push_back(std::move(call));
    if (writer_ != nullptr) write(*writer_);
    return {};
  }
  veltra::MutationWriter* writer_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Filled by the first recorder while the batch is being read, so it holds the operations in the
  // order they were visited.
  veltra::MutationWriter writer;
  Recorder first(&writer);
  veltra::MutationReader reader;
  auto read = reader.read(std::span<const std::uint8_t>(data, size), first);
  if (!read) {
    check(!read.error().message.empty());
    // The recorder accepts every call, so a refusal cannot have come from the visitor; the error
    // has to lie in the batch itself.
    check(read.error().kind != veltra::MutationErrorKind::Refused);
    // An error near the end of a batch must also be found before the first call, or operations
    // ahead of it would already be in the log.
    check(first.calls.empty());
    return 0;
  }
  const std::vector<std::uint8_t> again = writer.finish();
  Recorder second;
  // A new reader takes the rewritten batch, so nothing the first one may have kept can help it
  // along. The rewritten bytes have to be complete by themselves.
  veltra::MutationReader fresh;
  check(fresh.read(again, second).has_value());
  check(second.calls == first.calls);

  veltra::DomTree cloned;
  veltra::DomTree expanded;
  // A batch can read well and still not fit an empty tree, because the recorder never looks at
  // whether the ids make sense. Such a batch is not compared further. Once the original is taken,
  // though, the rewritten one must be taken too.
  if (cloned.apply(std::span<const std::uint8_t>(data, size))) {
    check(expanded.apply(again).has_value());
    check(cloned.html() == expanded.html());
    check(cloned.take_mounted() == expanded.take_mounted());
    // The node count is compared besides the markup, to catch trees that print alike but hold a
    // different number of live nodes.
    check(cloned.live_node_count() == expanded.live_node_count());
  }
  return 0;
}
