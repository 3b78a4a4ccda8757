#pragma once
// FakeDocument: a page that runs no script. Each evaluation is recorded and
// the test plays the page's part, so screen code that talks to page scripts
// runs under TestDom.
//
//   auto& script = *dom.document().last();
//   EXPECT_THAT(script.source(), HasSubstr("navigator.clipboard"));
//   script.page_send("progress");
//   script.page_return({{"ok", true}});
//   dom.settle();

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "veltra/vdom/document.h"

namespace veltra::testing {

class FakeScript final : public ScriptEvaluator {
 public:
  explicit FakeScript(std::string source);

  const std::string& source() const { return source_; }
  // What the native side sent, in order (the script's veltra.recv()).
  const std::vector<nlohmann::json>& received() const { return received_; }

  // The page's part, as the host delivers it.
  void page_send(nlohmann::json value) { channel().push(std::move(value)); }
  void page_return(nlohmann::json value = nullptr) { channel().complete(std::move(value)); }
  // A script that threw: the failure carries the text JSON-quoted, as the
  // page's error reaches the host.
  void page_throw(std::string_view text);
  // The page let the channel go.
  void page_drop() { channel().close(); }
  // From now on every send fails, as after the evaluator is gone.
  void refuse_sends() { refusing_ = true; }

  EvalResult<void> send(const nlohmann::json& value) override;

 private:
  std::string source_;
  std::vector<nlohmann::json> received_;
  bool refusing_ = false;
};

class FakeDocument final : public Document {
 public:
  std::shared_ptr<ScriptEvaluator> evaluate(std::string_view script) override;

  // Every script evaluated, oldest first.
  const std::vector<std::shared_ptr<FakeScript>>& scripts() const { return scripts_; }
  // The latest script; null when none ran.
  std::shared_ptr<FakeScript> last() const { return scripts_.empty() ? nullptr : scripts_.back(); }
  // Plays the page for each script as it starts (answer at once, or keep it).
  void on_evaluate(std::function<void(FakeScript&)> page) { page_ = std::move(page); }

 private:
  std::vector<std::shared_ptr<FakeScript>> scripts_;
  std::function<void(FakeScript&)> page_;
};

}  // namespace veltra::testing
