#include "testing/stand_in/harness/stand_in.h"

#include <curl/curl.h>
#include <fmt/format.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "veltra/fatal.h"

extern char** environ;

namespace tavik::testing {

namespace {

constexpr int kReadyTimeoutMs = 60'000;

// The deadline covers the whole line, so bytes that trickle in do not extend it: after 45 s the
// next poll waits at most 15,000 ms. The newline is not part of the result.
std::string read_ready_line(int fd) {
  std::string line;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kReadyTimeoutMs);
  for (;;) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now())
            .count();
    if (left <= 0) veltra::fatal("stand-in: no ready line in time");
    pollfd p{fd, POLLIN, 0};
    // A timeout (0) and an interrupted call (-1) both go round again; the check of `left` above is
    // what ends the wait.
    if (poll(&p, 1, static_cast<int>(left)) <= 0) continue;
    char c;
    const ssize_t n = read(fd, &c, 1);
    // 0 is end of file, which comes only once no process holds the pipe's write end any more.
    if (n <= 0) veltra::fatal("stand-in: exited before it was ready");
    if (c == '\n') return line;
    line.push_back(c);
  }
}

// libcurl may deliver a body in several pieces, hence the append. Returning anything but the byte
// count given would make it abort the transfer.
std::size_t collect(char* data, std::size_t size, std::size_t count, void* out) {
  static_cast<std::string*>(out)->append(data, size * count);
  return size * count;
}

}  // namespace

StandIn::StandIn(std::vector<std::string> arguments) {
  int out[2];
  if (pipe(out) != 0) veltra::fatal("stand-in: pipe");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The actions run in the child in this order: standard output must become the pipe before the
  // pipe's own descriptors are closed.
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  posix_spawn_file_actions_addclose(&actions, out[1]);

  const std::string script = std::string(TAVIK_SOURCE_DIR) + "/testing/stand_in/stand_in.py";
  const std::string parent = std::to_string(getpid());
  // The entries point into `script`, `parent` and `arguments`, so these strings must stay alive
  // and unchanged until `posix_spawn` returns.
  std::vector<char*> argv = {const_cast<char*>("/usr/bin/python3"), const_cast<char*>(script.c_str()),
                             const_cast<char*>("--exit-with-pid"), const_cast<char*>(parent.c_str())};
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  const int spawned = posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // This process must drop its write end before reading. Otherwise a child that dies early would
  // never give end of file, and the wait would last the full 60 s.
  close(out[1]);
  // `posix_spawn` returns the error number itself. A failed exec may instead show up as a child
  // that exits at once, which `read_ready_line` reports.
  if (spawned != 0) veltra::fatal("stand-in: cannot start /usr/bin/python3");

  const std::string line = read_ready_line(out[0]);
  close(out[0]);
  // With exceptions off, bad text gives a discarded value, which is not an object either, so one
  // check covers both cases.
  const nlohmann::json ready = nlohmann::json::parse(line, nullptr, false);
  if (!ready.is_object()) veltra::fatal("stand-in: unreadable ready line: " + line);
  // Each key below must be present and hold a string; `at` and `get` throw otherwise.
  chat_api_ = ready.at("chat_api").get<std::string>();
  accounts_ = ready.at("accounts").get<std::string>();
  media_ = ready.at("media").get<std::string>();
  stall_ = ready.at("stall").get<std::string>();
  control_ = ready.at("control").get<std::string>();
  ca_file_ = ready.at("ca_file").get<std::string>();
  config_file_ = ready.at("config_file").get<std::string>();
}

StandIn::~StandIn() {
  // `kill` with 0 or -1 would signal a whole process group or every process it may reach.
  if (pid_ <= 0) return;
  kill(pid_, SIGTERM);
  // Allows about 2 s (100 tries, 20 ms apart) for an orderly exit. `waitpid` returns 0 while the
  // child runs and its pid once it is reaped.
  for (int i = 0; i < 100; ++i) {
    if (waitpid(pid_, nullptr, WNOHANG) == pid_) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  kill(pid_, SIGKILL);
  waitpid(pid_, nullptr, 0);
}

config::ServiceHosts StandIn::service_hosts() const {
  // Values are matched by position; swapping two of the strings would still compile.
  return {chat_api_, accounts_, media_, ca_file_, std::nullopt};
}

namespace {

// An HTTP error status leaves `code` at CURLE_OK, so a caller that cares about the status has to
// check both.
struct Reply {
  CURLcode code = CURLE_OK;
  long status = 0;  // 0 when no answer came back
  std::string body;
};

// One blocking request to the stand-in.
Reply perform(const std::string& url, std::string_view method, const std::string* payload,
              const std::string* ca_file) {
  Reply reply;
  CURL* easy = curl_easy_init();
  if (!easy) veltra::fatal("stand-in: curl_easy_init");
  const std::string method_text(method);
  curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
  // Replaces just the method word: a payload alone would make the request a POST, and this turns
  // it into a PUT where asked.
  curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, method_text.c_str());
  curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, 10'000L);
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  if (ca_file) curl_easy_setopt(easy, CURLOPT_CAINFO, ca_file->c_str());
  if (payload) {
    // libcurl keeps this pointer without copying the bytes, so the payload must outlive
    // `curl_easy_perform`.
    curl_easy_setopt(easy, CURLOPT_POSTFIELDS, payload->c_str());
    curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE, static_cast<long>(payload->size()));
  }
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &collect);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, &reply.body);
  reply.code = curl_easy_perform(easy);
  curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &reply.status);
  curl_easy_cleanup(easy);
  return reply;
}

}  // namespace

nlohmann::json StandIn::control(std::string_view method, std::string_view path,
                                const nlohmann::json* body) const {
  const std::string payload = body ? body->dump() : "";
  // A null payload sends no body at all, which is different from sending an empty one.
  const Reply reply = perform(control_ + std::string(path), method, body ? &payload : nullptr, nullptr);
  // Any status but 200, even another success code, stops the program, so the text parsed below
  // comes from a 200 answer.
  if (reply.code != CURLE_OK || reply.status != 200) {
    veltra::fatal(fmt::format("stand-in control {} {}: {} {}", method, path, static_cast<long>(reply.code),
                              reply.body));
  }
  return nlohmann::json::parse(reply.body);
}

void StandIn::settle(const std::string& host) const {
  const Reply reply = perform("https://" + host + "/stand-in/settle", "GET", nullptr, &ca_file_);
  // The HTTP status is ignored: any answer completes the round trip.
  if (reply.code != CURLE_OK)
    veltra::fatal(fmt::format("stand-in: {} did not answer: {}", host, static_cast<long>(reply.code)));
}

nlohmann::json StandIn::requests(std::string_view service, std::string_view path) const {
  std::string query;
  char* service_escaped = curl_easy_escape(nullptr, service.data(), static_cast<int>(service.size()));
  char* path_escaped = curl_easy_escape(nullptr, path.data(), static_cast<int>(path.size()));
  // The first filter present gets "?", the next "&": "media" and "/a" give
  // "?service=media&path=%2Fa", while "/a" alone gives "?path=%2Fa".
  if (!service.empty()) query += fmt::format("{}service={}", query.empty() ? "?" : "&", service_escaped);
  if (!path.empty()) query += fmt::format("{}path={}", query.empty() ? "?" : "&", path_escaped);
  curl_free(service_escaped);
  curl_free(path_escaped);
  return control("GET", "/requests" + query, nullptr).at("requests");
}

std::string StandIn::header(const nlohmann::json& request, std::string_view name) {
  for (const auto& pair : request.at("headers")) {
    // The comparison is exact, so `name` has to be given in lower case.
    if (pair.at(0).get<std::string>() == name) return pair.at(1).get<std::string>();
  }
  return "";
}

void StandIn::add_fault(const nlohmann::json& fault) const { control("POST", "/faults", &fault); }

void StandIn::reset() const {
  control("DELETE", "/faults", nullptr);
  // A request the last test's client sent and then dropped can still wait
  // unread in a service's queue, to be recorded into this test. One round
  // trip through each service's own listener first takes in what came
  // before it.
  for (const std::string* host : {&chat_api_, &accounts_, &media_}) settle(*host);
  // Comes last so that requests taken in by the round trips are forgotten too. The stall host gets
  // no round trip, as it never completes a handshake.
  control("DELETE", "/requests", nullptr);
}

int StandIn::stall_accepted() const { return control("GET", "/stall", nullptr).at("accepted").get<int>(); }

void StandIn::put_state(std::string_view path, const nlohmann::json& body) const {
  // The path is appended unescaped and needs no leading slash.
  control("PUT", "/state/" + std::string(path), &body);
}

nlohmann::json StandIn::get_state(std::string_view path) const {
  return control("GET", "/state/" + std::string(path), nullptr);
}

}  // namespace tavik::testing
