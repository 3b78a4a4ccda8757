#include "src/ui/contact_sync/contacts_changed_hook.h"

#include <memory>
#include <string>
#include <utility>

#include "src/ui/contact_sync/contact_inbox.h"
#include "veltra/vdom/document.h"

namespace tavik::contact_sync {

veltra::Notify& contacts_poll_wake() {
  static veltra::Notify wake;
  return wake;
}

namespace {

veltra::Task<void> file_contacts_texts(std::shared_ptr<veltra::ScriptEvaluator> script) {
  for (;;) {
    auto sent = co_await script->recv();
    if (!sent) co_return;
    if (!sent->is_string()) continue;
    std::string text = sent->get<std::string>();
    if (text.empty()) continue;
    append_contact_inbox(std::move(text));
    contacts_poll_wake().notify();
  }
}

}  // namespace

veltra::Task<void> install_contacts_changed_hook() {
  return file_contacts_texts(veltra::evaluate(kContactsChangedHookScript));
}

}  // namespace tavik::contact_sync
