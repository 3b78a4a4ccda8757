#pragma once
// Edit delivery: each render of a window travels to the page as one batch,
// either in the answer to the page's event request (event_channel.h) or by
// evaluating window.applyNativeEdits, and is acknowledged with
// "edits_applied". At most one batch per window is in flight; changes made
// meanwhile are merged into the next render.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "desktop_host/edit_batch.h"
#include "veltra/dom/mutation_writer.h"

namespace tavik::desktop_host {

// What renders a window's component tree.
class RenderSource {
 public:
  virtual ~RenderSource() = default;
  // The whole tree, for a page that starts over.
  virtual void rebuild(veltra::MutationWriter& out) = 0;
  // Whether a component or signal is dirty or an event is queued.
  virtual bool has_work() = 0;
  // The dirty parts.
  virtual void render(veltra::MutationWriter& out) = 0;
};

// Evaluates a script in the page without waiting for its result; calls
// `on_failure` (possibly later) when the page did not run it.
using EvaluateScript =
    std::function<void(const std::string& script, std::function<void(const std::string& error)> on_failure)>;

// The script that carries one batch to the page; `once_drawn`: the page
// acknowledges it after the frame that draws it.
std::string apply_edits_script(const std::vector<std::uint8_t>& batch, std::uint64_t batch_id,
                               bool once_drawn = false);

class EditDelivery {
 public:
  // `wake` asks for a render step of the window later (Poll); it is called
  // when a pending batch is acknowledged or its delivery failed.
  EditDelivery(EvaluateScript evaluate, std::function<void()> wake, std::uint64_t next_batch_id = 1);
  EditDelivery(const EditDelivery&) = delete;
  EditDelivery& operator=(const EditDelivery&) = delete;

  // The page reported "initialize": a full build replaces whatever is pending.
  void initialize(RenderSource& source);
  // The page is gone (its web process ended, or it was replaced) and a new
  // one is loading. The new page knows none of the old one's nodes and
  // names: nothing goes to it, by evaluation or in an event answer, until
  // it reports "initialize"; the batch in flight is forgotten.
  void page_lost();
  // Whether deliveries wait for a new page's "initialize".
  bool waiting_for_page() const { return waiting_for_page_; }
  // One step of the window's render loop: at most one batch per
  // acknowledgement of the previous one.
  void render(RenderSource& source);
  // The same step for the answer to an event request: renders when nothing
  // is in flight and returns the batch, which then waits for its
  // acknowledgement like any other; the caller carries it to the page.
  std::optional<EditBatch> render_for_answer(RenderSource& source);
  // "edits_applied": releases the pending batch when the id is its own.
  void accept_ack(std::uint64_t batch_id);

  // Closes the current render into a batch and sends it (deliver_edit_batch).
  void deliver();
  veltra::MutationWriter& buffer() { return writer_; }

  // The id of the batch waiting for its acknowledgement, if any.
  std::optional<std::uint64_t> pending_batch_id() const { return state_->pending_batch_id; }

 private:
  struct State {
    std::optional<std::uint64_t> pending_batch_id;  // the sender side, taken on completion
    bool ack_outstanding = false;                   // the receiver side, seen by the render loop
    std::function<void()> wake;
  };
  static void complete(State& state);
  // Whether a new batch may go out now.
  bool may_send();
  EditBatch close_batch();

  EvaluateScript evaluate_;
  veltra::MutationWriter writer_;
  bool waiting_for_page_ = false;
  std::uint64_t next_batch_id_;
  std::shared_ptr<State> state_;
};

}  // namespace tavik::desktop_host
