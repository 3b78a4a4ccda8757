/*
 * Records scripts and sends; the test's page callback runs inside evaluate, so an answer can be
 * given before the caller holds the evaluator.
 */
#include "veltra/testing/fake_document.h"

#include <utility>

namespace veltra::testing {

FakeScript::FakeScript(std::string source)
    : ScriptEvaluator(std::make_shared<ScriptChannel>()), source_(std::move(source)) {}

void FakeScript::page_throw(std::string_view text) {
  channel().fail(nlohmann::json(std::string(text)).dump());
}

EvalResult<void> FakeScript::send(const nlohmann::json& value) {
  // A refused send is not recorded, so received() lists accepted values only.
  if (refusing_) return std::unexpected(EvalError{"evaluator gone"});
  received_.push_back(value);
  return {};
}

std::shared_ptr<ScriptEvaluator> FakeDocument::evaluate(std::string_view script) {
  auto fake = std::make_shared<FakeScript>(std::string(script));
  scripts_.push_back(fake);
  if (page_) page_(*fake);
  return fake;
}

}  // namespace veltra::testing
