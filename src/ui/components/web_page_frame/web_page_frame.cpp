/*
 * Shows a page in an iframe while a separate native request finds out whether the page answers.
 * WebPageFrame starts that request from an effect; web_page_answers runs it with a sink that stops
 * at the status, and a bad result sets the `failed` signal, which swaps the frame for the error
 * line.
 */
#include "src/ui/components/web_page_frame/web_page_frame.h"

#include <atomic>
#include <memory>
#include <utility>

#include "src/ui/chat_messages_api/http_client.h"
#include "src/ui/chat_messages_api/service_hosts.h"
#include "veltra/spawn.h"
#include "veltra/vdom/hooks.h"
#include "veltra/vdom/html.h"
#include "veltra/vdom/url_check.h"

namespace tavik::components {

namespace {

// Keeps the final answer's status and stops the exchange there.
class StatusOnly final : public api::BodySink {
 public:
  // The status is stored before returning, because the returned text ends the exchange and no body
  // follows.
  std::optional<std::string> begin(const api::HttpResponse& head) override {
    status_.store(head.status);
    return "status read";
  }
  std::optional<std::string> write(std::string_view) override { return "status read"; }
  std::uint16_t status() const { return status_.load(); }

 private:
  // Stays 0 when no answer arrives, which the 2xx test then counts as a failure.
  std::atomic<std::uint16_t> status_{0};
};

constexpr std::string_view kFrameStyle = "flex: 1; width: 100%; border: 0; background: #ffffff;";
constexpr std::string_view kErrorStyle =
    "flex: 1; display: flex; align-items: center; justify-content: center; padding: 24px; text-align: "
    "center; "
    "font-size: 14px; line-height: 1.5; color: var(--tc-text-secondary);";

}  // namespace

veltra::Task<bool> web_page_answers(std::string url) {
  // Shared, because the exchange holds the sink as well as this coroutine.
  auto sink = std::make_shared<StatusOnly>();
  api::HttpRequest request{
      api::HttpMethod::Get, std::move(url), {}, std::nullopt, api::service_hosts().test_ca_file};
  (void)co_await api::http_client()->stream(std::move(request), sink);
  // The stream's own result is ignored: the sink cuts even a good exchange short, so the status
  // alone decides. 204 gives true; 404 and 0 give false.
  const std::uint16_t status = sink->status();
  co_return status >= 200 && status <= 299;
}

veltra::Element WebPageFrame(const WebPageFrameProps& props) {
  using namespace veltra::html;
  // Only an address the page may load goes into the frame.
  const bool allowed = veltra::is_allowed_url(props.url);
  // A refused address starts as failed, so its iframe is not rendered even once.
  const veltra::Signal<bool> failed = veltra::use_signal(!allowed);
  // Once per mount: the effect reads no signal. Leaving the layer ends the
  // check with it.
  veltra::use_effect([failed, allowed, url = props.url] {
    // A refused address is not requested either.
    if (!allowed) return;
    veltra::spawn([failed, url]() -> veltra::Task<void> {
      if (!co_await web_page_answers(url)) failed.set(true);
    });
  });
  // Comes after both hooks, so they run in the same order on every render, whichever branch is
  // taken.
  if (failed.read()) {
    return div({attr("data-app-test", "web-page-error"), style(kErrorStyle)}, std::string(kWebPageError));
  }
  return iframe({src(props.url), title(props.title), style(kFrameStyle)});
}

}  // namespace tavik::components
