#include "src/ui/chat_messages_api/http_client.h"

#include <curl/curl.h>
#include <fmt/format.h>

#include <atomic>
#include <cctype>
#include <cstdint>
#include <mutex>
#include <optional>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

#include "src/ui/chat_messages_api/exchange_wait.h"
#include "src/ui/chat_messages_api/tls_session_share.h"
#include "src/ui/chat_messages_api/transport_errors.h"
#include "veltra/logging.h"
#include "veltra/main_thread.h"
#include "veltra/time.h"

namespace tavik::api {

namespace {

using exchange_wait::Exchange;
using exchange_wait::ExchangeWait;

constexpr long kMaxRedirects = 10;
// A request the client may not send twice goes only on a pooled connection
// idle for less than a second (curl counts whole seconds idle and refuses a
// connection idle for more than this).
constexpr long kIdleAgeForWrites = 0;
// Any other request takes a pooled connection idle for up to a minute: the
// service closes one after 75 s, and a request that meets a closed one
// fails, goes again on a new connection and spoils the TLS session it
// would have resumed, where a connection the client retires itself leaves
// the session for the next one.
constexpr long kIdleAgeForReuse = 60;
// The connections the pool keeps open between requests, over every host.
// Left to curl, the pool keeps four per request in flight, so a burst of
// requests opens connections that the next quiet moment closes again.
constexpr long kPooledConnections = 32;
constexpr int kBusyPollMs = 1'000;
// How much of a body made as it is sent curl asks for at a time.
constexpr long kUploadPiece = 512L * 1024;
constexpr int kIdlePollMs = 3'600'000;

auto pool_log() { return veltra::log::logger(veltra::log::kHttpPoolTarget); }

std::string lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

}  // namespace

// The worker thread: one curl multi handle, fed through a locked queue.
class HttpClient::Worker {
 public:
  using Id = std::uint64_t;

  static std::unique_ptr<Worker> start(const HttpClientOptions& options) {
    CURLM* multi = curl_multi_init();
    if (!multi) return nullptr;
    curl_multi_setopt(multi, CURLMOPT_MAXCONNECTS, kPooledConnections);
    auto worker = std::unique_ptr<Worker>(new Worker(options, multi));
    try {
      worker->thread_ = std::thread([w = worker.get()] { w->run(); });
    } catch (const std::system_error&) {
      return nullptr;
    }
    return worker;
  }

  ~Worker() {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    curl_multi_wakeup(multi_);
    if (thread_.joinable()) thread_.join();
    for (auto& [id, transfer] : transfers_) {
      curl_multi_remove_handle(multi_, transfer->easy);
      release(*transfer);
    }
    curl_multi_cleanup(multi_);
  }

  Id submit(HttpRequest request, std::shared_ptr<Exchange> exchange, std::shared_ptr<BodySink> sink) {
    Id id;
    {
      std::lock_guard lock(mutex_);
      id = next_id_++;
      added_.push_back(Added{id, std::move(request), std::move(exchange), std::move(sink)});
    }
    curl_multi_wakeup(multi_);
    return id;
  }

  void cancel(Id id) {
    {
      std::lock_guard lock(mutex_);
      cancelled_.push_back(id);
    }
    curl_multi_wakeup(multi_);
  }

 private:
  struct Added {
    Id id;
    HttpRequest request;
    std::shared_ptr<Exchange> exchange;
    std::shared_ptr<BodySink> sink;
  };

  struct Transfer {
    Worker* worker = nullptr;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    HttpRequest request;  // owns the URL, body and CA path curl points into
    std::shared_ptr<Exchange> exchange;
    HttpResponse response;
    bool connected = false;
    long attempts = 0;
    // curl wanted to send this request again after its reused connection
    // died before any byte of the answer came; refused, and the request is
    // sent once more on a fresh connection instead.
    bool resend_refused = false;
    bool retried = false;
    bool body_too_large = false;
    // A body made as it is sent: why it could not be made.
    std::optional<std::string> source_error;
    // Streamed: where the body goes, whether its head went out, why it
    // refused, and the last time a byte arrived (for the idle time-out).
    std::shared_ptr<BodySink> sink;
    bool sink_began = false;
    std::optional<std::string> sink_error;
    curl_off_t last_received = 0;
    std::chrono::steady_clock::time_point last_activity = std::chrono::steady_clock::now();
    bool idle_timed_out = false;
    char error[CURL_ERROR_SIZE] = {};
  };

  Worker(const HttpClientOptions& options, CURLM* multi) : options_(options), multi_(multi) {}

  void run() {
    for (;;) {
      std::vector<Added> added;
      std::vector<Id> cancelled;
      {
        std::lock_guard lock(mutex_);
        if (stopping_) return;
        added.swap(added_);
        cancelled.swap(cancelled_);
      }
      for (Added& a : added) begin(std::move(a));
      for (Id id : cancelled) abandon(id);

      int running = 0;
      curl_multi_perform(multi_, &running);
      int queued = 0;
      while (CURLMsg* message = curl_multi_info_read(multi_, &queued)) {
        if (message->msg == CURLMSG_DONE) finish(message->easy_handle, message->data.result);
      }
      // New work and the stop wake the poll (curl_multi_wakeup), and curl
      // shortens it to its own time-outs: an idle worker stays asleep.
      curl_multi_poll(multi_, nullptr, 0, running > 0 ? kBusyPollMs : kIdlePollMs, nullptr);
    }
  }

  void begin(Added added) {
    auto transfer = std::make_unique<Transfer>();
    transfer->worker = this;
    transfer->request = std::move(added.request);
    transfer->exchange = std::move(added.exchange);
    transfer->sink = std::move(added.sink);
    CURL* easy = curl_easy_init();
    if (!easy) {
      pool_log()->warn("curl_easy_init failed");
      deliver(transfer->exchange, std::unexpected(transport_failure(TransportError::Kind::Other)));
      return;
    }
    transfer->easy = easy;
    configure(*transfer);
    const CURLMcode added_code = curl_multi_add_handle(multi_, easy);
    if (added_code != CURLM_OK) {
      pool_log()->warn("curl_multi_add_handle: {}", curl_multi_strerror(added_code));
      deliver(transfer->exchange, std::unexpected(transport_failure(TransportError::Kind::Other)));
      release(*transfer);
      return;
    }
    handles_[easy] = added.id;
    transfers_[added.id] = std::move(transfer);
  }

  void configure(Transfer& t) {
    CURL* easy = t.easy;
    const HttpRequest& r = t.request;
    curl_easy_setopt(easy, CURLOPT_URL, r.url.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, kMaxRedirects);
    curl_easy_setopt(easy, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1));
    curl_easy_setopt(easy, CURLOPT_SSLVERSION, static_cast<long>(CURL_SSLVERSION_TLSv1_2));
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, t.error);
    // Connections are pooled in the multi handle; a new one resumes the
    // host's TLS session where an earlier connection left one.
    if (CURLSH* sessions = tls_session_share()) curl_easy_setopt(easy, CURLOPT_SHARE, sessions);
    if (options_.connect_timeout) {
      curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(options_.connect_timeout->count()));
    }
    // A body made as it is sent, or a paced answer, takes as long as its
    // size needs: the exchange's task bounds it by its pace instead
    // (exchange()).
    if (options_.total_timeout && !r.body_source && !r.paced) {
      curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(options_.total_timeout->count()));
    }
    if (r.ca_file) curl_easy_setopt(easy, CURLOPT_CAINFO, r.ca_file->c_str());
    // A request that is not sent twice avoids a pooled connection the server
    // may have closed while it sat idle (servers wait seconds, not one):
    // such a close cannot be told from a drop after the server acted.
    curl_easy_setopt(easy, CURLOPT_MAXAGE_CONN,
                     may_resend(r, DroppedAt::BeforeAnswer) ? kIdleAgeForReuse : kIdleAgeForWrites);

    switch (r.method) {
      case HttpMethod::Get:
        curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
        break;
      case HttpMethod::Post:
        curl_easy_setopt(easy, CURLOPT_POST, 1L);
        break;
      default:
        curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, std::string(method_name(r.method)).c_str());
        break;
    }
    if (r.body_source) {
      // curl asks for each piece as it sends; the size goes first, and the
      // service's refusal of it comes before any piece is made.
      if (r.method != HttpMethod::Post) curl_easy_setopt(easy, CURLOPT_POST, 1L);
      curl_easy_setopt(easy, CURLOPT_READFUNCTION, &Worker::on_read);
      curl_easy_setopt(easy, CURLOPT_READDATA, &t);
      curl_easy_setopt(easy, CURLOPT_SEEKFUNCTION, &Worker::on_seek);
      curl_easy_setopt(easy, CURLOPT_SEEKDATA, &t);
      curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(r.body_source->size()));
      curl_easy_setopt(easy, CURLOPT_UPLOAD_BUFFERSIZE, kUploadPiece);
    } else if (r.body) {
      curl_easy_setopt(easy, CURLOPT_POSTFIELDS, r.body->data());
      curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(r.body->size()));
    } else if (r.method == HttpMethod::Post) {
      curl_easy_setopt(easy, CURLOPT_POSTFIELDS, "");
      curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(0));
    }

    for (const auto& [name, value] : options_.default_headers) append_header(t, name, value);
    for (const auto& [name, value] : r.headers) append_header(t, name, value);
    // No "Expect: 100-continue" round trip before a body in hand; a body
    // made as it is sent waits for the service's word on its size.
    t.headers = curl_slist_append(t.headers, r.body_source ? "Expect: 100-continue" : "Expect:");
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, t.headers);

    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Worker::on_body);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &Worker::on_header);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, &t);
    curl_easy_setopt(easy, CURLOPT_PREREQFUNCTION, &Worker::on_connected);
    curl_easy_setopt(easy, CURLOPT_PREREQDATA, &t);
    if (options_.idle_timeout) {
      curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, &Worker::on_transfer_info);
      curl_easy_setopt(easy, CURLOPT_XFERINFODATA, &t);
      curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
    }
  }

  // The idle time-out's backstop on the worker: curl calls this often while
  // a transfer runs, received bytes or not.
  static int on_transfer_info(void* user, curl_off_t, curl_off_t received, curl_off_t, curl_off_t) {
    auto& t = *static_cast<Transfer*>(user);
    const auto now = std::chrono::steady_clock::now();
    if (received != t.last_received) {
      t.last_received = received;
      t.last_activity = now;
      return 0;
    }
    if (now - t.last_activity > *t.worker->options_.idle_timeout) {
      t.idle_timed_out = true;
      return 1;  // curl stops with CURLE_ABORTED_BY_CALLBACK
    }
    return 0;
  }

  HttpResponse head_of(const Transfer& t) const {
    long status = 0;
    curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
    return HttpResponse{static_cast<std::uint16_t>(status), t.response.headers, {}};
  }

  // Gives the sink the head once; false when it refused.
  bool begin_sink(Transfer& t) {
    if (t.sink_began) return !t.sink_error;
    t.sink_began = true;
    t.sink_error = t.sink->begin(head_of(t));
    return !t.sink_error;
  }

  static std::size_t on_streamed_body(Transfer& t, std::string_view piece) {
    if (!t.worker->begin_sink(t)) return 0;
    if ((t.sink_error = t.sink->write(piece))) return 0;  // curl stops with CURLE_WRITE_ERROR
    t.exchange->received.fetch_add(piece.size());
    post_progress(t);
    return piece.size();
  }

  // Tells the exchange's task that its transfer moved (at most one post
  // waits at a time).
  static void post_progress(Transfer& t) {
    if (t.exchange->progress_posted.exchange(true)) return;
    veltra::post_to_main([exchange = t.exchange] {
      exchange->progress_posted = false;
      exchange->progressed = true;
      exchange->waker.wake();
    });
  }

  static std::size_t on_read(char* into, std::size_t size, std::size_t count, void* user) {
    auto& t = *static_cast<Transfer*>(user);
    auto piece = t.request.body_source->read(into, size * count);
    if (!piece) {
      t.source_error = std::move(piece.error());
      return CURL_READFUNC_ABORT;
    }
    post_progress(t);
    return *piece;
  }

  // curl starts the body again (a redirect that keeps the method); only
  // from its first byte.
  static int on_seek(void* user, curl_off_t offset, int origin) {
    auto& t = *static_cast<Transfer*>(user);
    if (offset != 0 || origin != SEEK_SET) return CURL_SEEKFUNC_CANTSEEK;
    return t.request.body_source->rewind() ? CURL_SEEKFUNC_OK : CURL_SEEKFUNC_FAIL;
  }

  static void append_header(Transfer& t, const std::string& name, const std::string& value) {
    t.headers = curl_slist_append(t.headers, fmt::format("{}: {}", name, value).c_str());
  }

  static std::size_t on_body(char* data, std::size_t size, std::size_t count, void* user) {
    auto& t = *static_cast<Transfer*>(user);
    const std::size_t bytes = size * count;
    if (t.sink) return on_streamed_body(t, std::string_view(data, bytes));
    if (t.response.body.size() + bytes > t.worker->options_.max_body_bytes) {
      t.body_too_large = true;
      return 0;  // curl stops with CURLE_WRITE_ERROR
    }
    t.response.body.append(data, bytes);
    return bytes;
  }

  static std::size_t on_header(char* data, std::size_t size, std::size_t count, void* user) {
    auto& t = *static_cast<Transfer*>(user);
    const std::size_t bytes = size * count;
    std::string_view line(data, bytes);
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.remove_suffix(1);
    if (line.starts_with("HTTP/")) {
      t.response.headers.clear();  // a new answer (after a redirect or a 1xx)
      return bytes;
    }
    const auto colon = line.find(':');
    if (colon == std::string_view::npos) return bytes;
    std::string_view value = line.substr(colon + 1);
    while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) value.remove_prefix(1);
    t.response.headers.emplace_back(lower(std::string(line.substr(0, colon))), std::string(value));
    return bytes;
  }

  // Called before each request goes out: the first, one per redirect, and
  // curl's own re-send when a reused connection died before any answer.
  static int on_connected(void* user, char*, char*, int, int) {
    auto& t = *static_cast<Transfer*>(user);
    long redirects = 0;
    curl_easy_getinfo(t.easy, CURLINFO_REDIRECT_COUNT, &redirects);
    if (++t.attempts > redirects + 1) {
      // curl may pick another pooled connection that died as well: a retry
      // goes on a fresh one from finish(), and only when it may.
      t.resend_refused = true;
      return CURL_PREREQFUNC_ABORT;
    }
    if (!t.connected) {
      t.connected = true;
      veltra::post_to_main([exchange = t.exchange] { exchange->connected = true; });
    }
    return CURL_PREREQFUNC_OK;
  }

  // A request whose pooled connection turned out dead before any byte of
  // its answer came: it goes once more on a new connection when a second
  // arrival cannot double what the service did with the first (the service
  // may have acted on it and lost only its answer).
  bool died_unanswered(const Transfer& t, CURLcode code) const {
    if (t.retried || code == CURLE_OK || t.sink_began || t.source_error) return false;
    if (!may_resend(t.request, DroppedAt::BeforeAnswer)) return false;
    if (t.resend_refused) return true;
    if (!lost_connection(code)) return false;
    long new_connections = 0;
    long header_bytes = 0;
    curl_easy_getinfo(t.easy, CURLINFO_NUM_CONNECTS, &new_connections);
    curl_easy_getinfo(t.easy, CURLINFO_HEADER_SIZE, &header_bytes);
    return new_connections == 0 && header_bytes == 0 && t.response.body.empty();
  }

  // Sends the transfer again on a connection of its own; false when curl
  // refuses to take it back.
  bool resend_on_fresh_connection(Transfer& t) {
    pool_log()->info("{} met a pooled connection that had closed; sending it once more on a new one",
                     method_name(t.request.method));
    t.retried = true;
    if (t.request.body_source && !t.request.body_source->rewind()) return false;
    t.resend_refused = false;
    t.attempts = 0;
    t.response = HttpResponse{};
    t.last_received = 0;
    t.last_activity = std::chrono::steady_clock::now();
    t.error[0] = '\0';
    curl_easy_setopt(t.easy, CURLOPT_FRESH_CONNECT, 1L);
    return curl_multi_add_handle(multi_, t.easy) == CURLM_OK;
  }

  void finish(CURL* easy, CURLcode code) {
    auto handle = handles_.find(easy);
    if (handle == handles_.end()) return;
    const Id id = handle->second;
    curl_multi_remove_handle(multi_, easy);
    if (died_unanswered(*transfers_.at(id), code) && resend_on_fresh_connection(*transfers_.at(id))) return;
    std::unique_ptr<Transfer> t = std::move(transfers_.at(id));
    transfers_.erase(id);
    handles_.erase(handle);

    if (code == CURLE_OK && t->sink && !begin_sink(*t)) code = CURLE_WRITE_ERROR;
    if (code == CURLE_OK) {
      long status = 0;
      curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
      t->response.status = static_cast<std::uint16_t>(status);
      deliver(t->exchange, std::move(t->response));
    } else if (t->source_error) {
      deliver(t->exchange, std::unexpected(TransportError{TransportError::Kind::Other, *t->source_error}));
    } else if (t->sink_error) {
      deliver(t->exchange, std::unexpected(TransportError{TransportError::Kind::Other, *t->sink_error}));
    } else if (t->idle_timed_out) {
      deliver(t->exchange, std::unexpected(TransportError{TransportError::Kind::Timeout,
                                                          "no data within the idle time-out"}));
    } else if (t->body_too_large) {
      deliver(t->exchange, std::unexpected(transport_failure(TransportError::Kind::BodyTooLarge)));
    } else {
      TransportError error = transport_error(code, t->error);
      if (!t->connected && code == CURLE_OPERATION_TIMEDOUT)
        error = transport_failure(TransportError::Kind::ConnectTimeout);
      deliver(t->exchange, std::unexpected(std::move(error)));
    }
    release(*t);
  }

  void abandon(Id id) {
    auto it = transfers_.find(id);
    if (it == transfers_.end()) return;
    std::unique_ptr<Transfer> t = std::move(it->second);
    transfers_.erase(it);
    handles_.erase(t->easy);
    curl_multi_remove_handle(multi_, t->easy);
    release(*t);
  }

  static void release(Transfer& t) {
    if (t.easy) curl_easy_cleanup(t.easy);
    if (t.headers) curl_slist_free_all(t.headers);
    t.easy = nullptr;
    t.headers = nullptr;
  }

  static void deliver(const std::shared_ptr<Exchange>& exchange, HttpOutcome outcome) {
    veltra::post_to_main([exchange, outcome = std::move(outcome)]() mutable {
      if (exchange->outcome) return;
      exchange->outcome = std::move(outcome);
      exchange->waker.wake();
    });
  }

  const HttpClientOptions options_;
  CURLM* const multi_;
  std::thread thread_;

  std::mutex mutex_;
  bool stopping_ = false;
  Id next_id_ = 1;
  std::vector<Added> added_;
  std::vector<Id> cancelled_;

  // Worker thread only.
  std::unordered_map<Id, std::unique_ptr<Transfer>> transfers_;
  std::unordered_map<CURL*, Id> handles_;
};

std::shared_ptr<HttpClient> HttpClient::create(HttpClientOptions options) {
  static const CURLcode global = curl_global_init(CURL_GLOBAL_DEFAULT);
  if (global != CURLE_OK) return nullptr;
  auto worker = Worker::start(options);
  if (!worker) return nullptr;
  return std::shared_ptr<HttpClient>(new HttpClient(std::move(options), std::move(worker)));
}

HttpClient::HttpClient(HttpClientOptions options, std::unique_ptr<Worker> worker)
    : options_(std::move(options)), worker_(std::move(worker)) {}

HttpClient::~HttpClient() = default;

void HttpClient::stop() {
  veltra::assert_main_thread("HttpClient::stop");
  worker_.reset();
}

veltra::Task<HttpOutcome> HttpClient::send(HttpRequest request) {
  veltra::assert_main_thread("HttpClient::send");
  return exchange(std::move(request), nullptr, {});
}

veltra::Task<HttpOutcome> HttpClient::stream(HttpRequest request, std::shared_ptr<BodySink> sink,
                                             std::function<void(std::uint64_t)> received) {
  veltra::assert_main_thread("HttpClient::stream");
  return exchange(std::move(request), std::move(sink), std::move(received));
}

veltra::Task<HttpOutcome> HttpClient::exchange(HttpRequest request, std::shared_ptr<BodySink> sink,
                                               std::function<void(std::uint64_t)> received) {
  if (!worker_)
    co_return std::unexpected(TransportError{TransportError::Kind::Other, "the client has stopped"});
  auto exchange = std::make_shared<Exchange>();
  // A body made as it is sent (or a paced answer) may rightly take longer
  // than the total time-out: it fails only when no piece was taken (or
  // came) for that long.
  const bool paced = request.body_source != nullptr || request.paced;
  const Worker::Id id = worker_->submit(std::move(request), exchange, std::move(sink));
  // Ends the exchange on the worker when this task stops waiting for it:
  // a time-out here, or the task destroyed.
  struct CancelUnlessDone {
    Worker& worker;
    Worker::Id id;
    const Exchange& exchange;
    ~CancelUnlessDone() {
      if (!exchange.outcome) worker.cancel(id);
    }
  } cancel_unless_done{*worker_, id, *exchange};

  const std::int64_t started = veltra::monotonic_ms();
  std::int64_t last_activity = started;
  for (;;) {
    const std::int64_t now = veltra::monotonic_ms();
    // The last pieces' count before the outcome, so that the caller sees
    // the whole body taken.
    if (exchange->progressed) {
      exchange->progressed = false;
      last_activity = now;
      if (received) received(exchange->received.load());
    }
    if (exchange->outcome) co_return std::move(*exchange->outcome);
    std::optional<std::int64_t> deadline;
    auto sooner = [&](std::int64_t at) { deadline = deadline ? std::min(*deadline, at) : at; };
    if (options_.total_timeout) {
      sooner((paced ? last_activity : started) + options_.total_timeout->count());
      if (now >= *deadline) {
        co_return std::unexpected(transport_failure(TransportError::Kind::Timeout));
      }
    }
    if (options_.idle_timeout) {
      const std::int64_t idle_deadline = last_activity + options_.idle_timeout->count();
      if (now >= idle_deadline) {
        co_return std::unexpected(
            TransportError{TransportError::Kind::Timeout, "no data within the idle time-out"});
      }
      sooner(idle_deadline);
    }
    if (options_.connect_timeout && !exchange->connected) {
      const std::int64_t connect_deadline = started + options_.connect_timeout->count();
      if (now >= connect_deadline) {
        co_return std::unexpected(transport_failure(TransportError::Kind::ConnectTimeout));
      }
      sooner(connect_deadline);
    }
    co_await ExchangeWait(*exchange, deadline ? std::optional(*deadline - now) : std::nullopt);
  }
}

}  // namespace tavik::api
