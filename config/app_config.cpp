/*
 * Turns a JSON document into an AppConfig, or into one message that names the first member found
 * wrong. parse_app_config walks the sections and reads each through a Members object, which
 * fetches members by key, checks them with the small predicates and at the end refuses leftovers.
 * A failed check throws ConfigError, and parse_app_config catches it, so a refused document
 * reaches the caller as the error of a std::expected. The services section is read before calls,
 * because the test-only call settings depend on the service hosts. app_config loads once through
 * load_or_stop, and test_certificate_hosts derives its list from a parsed configuration.
 */
#include "config/app_config.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <sstream>

#include "veltra/fatal.h"

namespace tavik::config {

namespace {

using nlohmann::json;

// Thrown inside this file only; parse_app_config turns it into its error.
struct ConfigError {
  // The full text of the error, member path included; the catch in parse_app_config passes it on
  // unchanged.
  std::string message;
};

// Joins path and reason, as in "embeds.talks: missing". It never returns, so the checks below can
// use a value right after an if that calls it.
[[noreturn]] void fail(const std::string& path, std::string_view what) {
  throw ConfigError{fmt::format("{}: {}", path, what)};
}

bool is_host_name(std::string_view host) {
  if (host.empty() || host.size() > 253 || host.front() == '.' || host.back() == '.' ||
      host.find("..") != std::string_view::npos) {
    return false;
  }
  for (char c : host) {
    if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' || c == '-')) return false;
  }
  return true;
}

// A host name with an optional ":port" (1 to 65535, no leading zero).
bool is_service_host(std::string_view host) {
  // Splits at the first colon, so in "a.test:1:2" the port is "1:2" and the digit loop refuses it.
  const auto colon = host.find(':');
  if (colon == std::string_view::npos) return is_host_name(host);
  const std::string_view port = host.substr(colon + 1);
  // At most five digits keep value at 99999 or less, so the sum below can't overflow; the range
  // test at the end then refuses "65536". Refusing a leading zero also rules out port 0.
  if (port.empty() || port.size() > 5 || port.front() == '0') return false;
  unsigned value = 0;
  for (char c : port) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + static_cast<unsigned>(c - '0');
  }
  return value <= 65535 && is_host_name(host.substr(0, colon));
}

// "localhost" or a dotted address in 127.0.0.0/8; "127.0.0.1.example" is a
// name anyone may own.
bool is_loopback_host(std::string_view host) {
  const std::string_view name = host.substr(0, host.find(':'));
  if (name == "localhost") return true;
  if (!name.starts_with("127.")) return false;
  int dots = 0;
  for (std::size_t i = 0; i < name.size(); ++i) {
    if (name[i] == '.') {
      // An empty part, as in "127..0.1" or "127.0.0.", is refused here. The count at the end then
      // wants exactly four parts, so "127.1" fails with its single dot.
      if (i + 1 == name.size() || name[i + 1] == '.') return false;
      ++dots;
    } else if (name[i] < '0' || name[i] > '9') {
      return false;
    }
  }
  return dots == 3;
}

// Wants exactly one "@" with text on both sides. It doesn't ask for a dot in the domain, so "a@b"
// passes.
bool is_email_address(std::string_view text) {
  const auto at = text.find('@');
  if (at == 0 || at == std::string_view::npos || at + 1 == text.size() ||
      text.find('@', at + 1) != std::string_view::npos) {
    return false;
  }
  // Read as unsigned, bytes from 0x80 up compare greater than the blank and pass; where char is
  // signed they would be negative and be refused.
  for (unsigned char c : text) {
    if (c <= ' ' || c == 0x7f || c == '<' || c == '>' || c == '"') return false;
  }
  return true;
}

// The key goes into embed URLs unescaped, so "key&q=x" has to fail at its "&"; otherwise it would
// add a query parameter of its own.
bool is_url_safe_key(std::string_view key) {
  if (key.empty()) return false;
  for (char c : key) {
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
          c == '_')) {
      return false;
    }
  }
  return true;
}

// The members of one JSON object, each taken once; finish() refuses the rest.
class Members {
 public:
  // path_ is set before the type check because the failure message needs it. Only the address of
  // value is kept, so the document must outlive this object.
  Members(const json& value, std::string path) : path_(std::move(path)) {
    if (!value.is_object()) fail(path_, "expected an object");
    object_ = &value;
  }

  // Records the key for finish() and returns a reference into the document, not a copy.
  const json& take(const std::string& key) {
    auto it = object_->find(key);
    if (it == object_->end()) fail(child(key), "missing");
    taken_.insert(key);
    return *it;
  }

  // The one member that may be left out: none when absent.
  std::optional<std::string> optional_text(const std::string& key) {
    // Only absence counts as left out. A member that is present but null, empty or not a string is
    // an error, so a blank entry isn't taken for none.
    if (!object_->contains(key)) return std::nullopt;
    const json& value = take(key);
    if (!value.is_string() || value.get<std::string>().empty())
      fail(child(key), "expected a non-empty string");
    return value.get<std::string>();
  }

  // A place ({"latitude", "longitude"}, each a number in its range); none
  // when absent.
  std::optional<TestPosition> optional_position(const std::string& key) {
    if (!object_->contains(key)) return std::nullopt;
    // The nested object gets its own Members, so its errors read "services.test_position.latitude"
    // and p.finish() refuses its unknown members.
    Members p(take(key), child(key));
    auto degrees = [&p](const std::string& name, double limit) {
      const json& value = p.take(name);
      // Both limits are included: a latitude of 90 passes and 90.5 fails. The type is tested first
      // because get<double> on a string throws a library exception, which parse_app_config doesn't
      // catch.
      if (!value.is_number() || value.get<double>() < -limit || value.get<double>() > limit) {
        fail(p.child(name), fmt::format("expected a number from {} to {}", -limit, limit));
      }
      return value.get<double>();
    };
    // Braces evaluate from left to right, so a bad latitude is reported before a bad longitude.
    TestPosition position{degrees("latitude", 90), degrees("longitude", 180)};
    p.finish();
    return position;
  }

  // Accepts a port on any host name, unlike frame_host and page_hosts, which accept one only on a
  // loopback address.
  std::string service_host(const std::string& key) {
    const json& value = take(key);
    if (!value.is_string()) fail(child(key), "expected a string");
    auto text = value.get<std::string>();
    if (!is_service_host(text)) fail(child(key), "not a lower-case host name with an optional port");
    return text;
  }

  std::string email(const std::string& key) {
    const json& value = take(key);
    if (!value.is_string() || !is_email_address(value.get<std::string>())) {
      fail(child(key), "expected an e-mail address");
    }
    return value.get<std::string>();
  }

  // "https://" and a host with an optional port, then a path (or nothing).
  std::string https_url(const std::string& key) { return https_url_value(take(key), child(key)); }

  // Exactly `count` such URLs, asked in their order.
  std::vector<std::string> https_urls(const std::string& key, std::size_t count) {
    const json& value = take(key);
    if (!value.is_array() || value.size() != count) {
      fail(child(key), fmt::format("expected an array of {} URLs", count));
    }
    std::vector<std::string> list;
    for (std::size_t i = 0; i < value.size(); ++i) {
      list.push_back(https_url_value(value[i], fmt::format("{}[{}]", child(key), i)));
    }
    return list;
  }

  // Takes the full path of the value, because an array element has no key that child() could name.
  static std::string https_url_value(const json& value, const std::string& where) {
    if (!value.is_string()) fail(where, "expected a string");
    auto text = value.get<std::string>();
    constexpr std::string_view kScheme = "https://";
    const std::string_view rest = std::string_view(text).starts_with(kScheme)
                                      ? std::string_view(text).substr(kScheme.size())
                                      : std::string_view();
    const std::string_view authority = rest.substr(0, rest.find('/'));
    const std::string_view path = rest.substr(authority.size());
    bool plain_path = true;
    for (unsigned char c : path) {
      // Leaves printable ASCII only, without quotes, backslashes, angle brackets or a fragment.
      if (c <= ' ' || c >= 0x7f || c == '"' || c == '\\' || c == '<' || c == '>' || c == '#')
        plain_path = false;
    }
    if (!is_service_host(authority) || !plain_path) {
      fail(where, "expected an https URL with a lower-case host name");
    }
    return text;
  }

  // The root has an empty path, so its members read "maps" and not ".maps".
  std::string child(const std::string& key) const { return path_.empty() ? key : path_ + "." + key; }

  // The strictest reader of a single host: no port, not even on a loopback address.
  std::string host(const std::string& key) {
    const json& value = take(key);
    if (!value.is_string()) fail(child(key), "expected a string");
    auto text = value.get<std::string>();
    if (!is_host_name(text)) fail(child(key), "not a lower-case host name");
    return text;
  }

  // A host name, or a loopback address with a port: where the page loads
  // embeds from, which a local stand-in may serve.
  std::string frame_host(const std::string& key) {
    const json& value = take(key);
    if (!value.is_string()) fail(child(key), "expected a string");
    auto text = value.get<std::string>();
    const bool local = is_loopback_host(text) && is_service_host(text);
    if (!is_host_name(text) && !local) fail(child(key), "not a lower-case host name");
    return text;
  }

  HostList hosts(const std::string& key) {
    const json& value = take(key);
    // An empty list is refused because a service without hosts would match no link.
    if (!value.is_array() || value.empty()) fail(child(key), "expected a non-empty array of host names");
    HostList list;
    for (std::size_t i = 0; i < value.size(); ++i) {
      const std::string path = fmt::format("{}[{}]", child(key), i);
      if (!value[i].is_string()) fail(path, "expected a string");
      auto text = value[i].get<std::string>();
      if (!is_host_name(text)) fail(path, "not a lower-case host name");
      list.push_back(std::move(text));
    }
    return list;
  }

  // Exactly `count` hosts the page fetches from: host names, or loopback
  // addresses with a port.
  HostList page_hosts(const std::string& key, std::size_t count) {
    const json& value = take(key);
    if (!value.is_array() || value.size() != count) {
      fail(child(key), fmt::format("expected an array of {} hosts", count));
    }
    HostList list;
    for (std::size_t i = 0; i < value.size(); ++i) {
      const std::string path = fmt::format("{}[{}]", child(key), i);
      if (!value[i].is_string()) fail(path, "expected a string");
      auto text = value[i].get<std::string>();
      // The same rule as in frame_host, applied to each element.
      const bool local = is_loopback_host(text) && is_service_host(text);
      if (!is_host_name(text) && !local) fail(path, "not a lower-case host name");
      list.push_back(std::move(text));
    }
    return list;
  }

  std::string url_safe_key(const std::string& key) {
    const json& value = take(key);
    if (!value.is_string() || !is_url_safe_key(value.get<std::string>())) {
      fail(child(key), "expected letters, digits, \"-\" and \"_\"");
    }
    return value.get<std::string>();
  }

  // Call it after the last read: a key that no reader has taken counts as unknown, and without
  // this call such keys would pass unnoticed. The default json type keeps its keys sorted, so of
  // several unknown members the first in that order is reported.
  void finish() const {
    for (const auto& [key, value] : object_->items()) {
      if (!taken_.contains(key)) fail(child(key), "unknown member");
    }
  }

 private:
  const json* object_ = nullptr;
  std::string path_;
  std::set<std::string> taken_;
};

EmbedService embed_service(const json& value, const std::string& path) {
  Members m(value, path);
  // The braces fill the fields in declaration order and also fix the order of reading, so hosts is
  // checked before embed_host.
  EmbedService service{m.hosts("hosts"), m.frame_host("embed_host")};
  m.finish();
  return service;
}

MapsService maps_service(const json& value, const std::string& path) {
  Members m(value, path);
  MapsService maps;
  maps.api_key = m.url_safe_key("api_key");
  maps.embed_host = m.frame_host("embed_host");
  maps.search_hosts = m.hosts("search_hosts");
  maps.shortener_hosts = m.hosts("shortener_hosts");
  maps.app_short_link_hosts = m.hosts("app_short_link_hosts");
  m.finish();
  return maps;
}

ServiceHosts service_hosts(const json& value, const std::string& path) {
  Members m(value, path);
  ServiceHosts hosts;
  hosts.chat_api = m.service_host("chat_api_host");
  hosts.accounts = m.service_host("accounts_host");
  hosts.media = m.service_host("media_host");
  hosts.test_ca_file = m.optional_text("test_ca_file");
  hosts.test_server_certificate_file = m.optional_text("test_server_certificate_file");
  hosts.test_position = m.optional_position("test_position");
  m.finish();
  // One host of the three that isn't loopback is enough to have every test member below refused.
  const bool loopback =
      is_loopback_host(hosts.chat_api) && is_loopback_host(hosts.accounts) && is_loopback_host(hosts.media);
  // Test trust never vouches for a real host.
  auto loopback_only = [&](const char* key, const std::optional<std::string>& file) {
    if (file && !loopback) fail(m.child(key), "allowed only when every service host is a loopback address");
  };
  loopback_only("test_ca_file", hosts.test_ca_file);
  loopback_only("test_server_certificate_file", hosts.test_server_certificate_file);
  // Written out because loopback_only takes an optional string and this is a TestPosition.
  if (hosts.test_position && !loopback) {
    fail(m.child("test_position"), "allowed only when every service host is a loopback address");
  }
  return hosts;
}

// Needs the service hosts already parsed, since they decide whether test capture and local ICE
// addresses are allowed. Every member of this section is optional, and an absent one keeps the
// default from CallsConfig.
CallsConfig calls_config(const json& value, const std::string& path, const ServiceHosts& services) {
  Members m(value, path);
  CallsConfig calls;
  const bool loopback = is_loopback_host(services.chat_api) && is_loopback_host(services.accounts) &&
                        is_loopback_host(services.media);
  if (const auto capture = m.optional_text("capture")) {
    if (*capture == "devices") {
      calls.capture = CallCapture::Devices;
    } else if (*capture == "devices_or_test" || *capture == "test") {
      // No real user is sent a test pattern.
      if (!loopback)
        fail(m.child("capture"), "test sources allowed only when every service host is a loopback address");
      // Only the two test values get here, so what isn't "test" is "devices_or_test".
      calls.capture = *capture == "test" ? CallCapture::Test : CallCapture::DevicesOrTest;
    } else {
      fail(m.child("capture"), "expected \"devices\", \"devices_or_test\" or \"test\"");
    }
  }
  // Presence is checked first because take() fails on a missing key. An empty array is accepted
  // and leaves the list empty, just as leaving the member out does.
  if (value.contains("ice_local_addresses")) {
    const json& list = m.take("ice_local_addresses");
    if (!loopback)
      fail(m.child("ice_local_addresses"), "allowed only when every service host is a loopback address");
    if (!list.is_array()) fail(m.child("ice_local_addresses"), "expected an array of loopback addresses");
    for (const auto& address : list) {
      if (!address.is_string() || !is_loopback_host(address.get<std::string>()))
        fail(m.child("ice_local_addresses"), "expected an array of loopback addresses");
      calls.ice_local_addresses.push_back(address.get<std::string>());
    }
  }
  if (const auto stun = m.optional_text("stun_host")) {
    // Upper-case letters pass here, unlike in is_host_name, but a colon doesn't, so
    // "stun.example:19302" is refused. The cast matters because isalnum is undefined for negative
    // values other than EOF.
    const bool plain = !stun->empty() && std::ranges::all_of(*stun, [](char c) {
      return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '.' || c == '-';
    });
    if (!plain) fail(m.child("stun_host"), "expected a host name without scheme or port");
    calls.stun_host = *stun;
  }
  m.finish();
  return calls;
}

EmbedServices embed_services(const json& value, const std::string& path) {
  Members m(value, path);
  EmbedServices e;
  // Hands one key to both take and child, so the value read and the path in its errors always
  // belong together.
  auto service = [&](const std::string& key) { return embed_service(m.take(key), m.child(key)); };
  {
    Members v(m.take("video_service"), m.child("video_service"));
    // Values go in by the field order of VideoService. The first three are lists of the same type,
    // so swapping two would still compile and mix up the kinds of link.
    e.video_service = {v.hosts("short_link_hosts"), v.hosts("web_hosts"), v.hosts("privacy_hosts"),
                       v.frame_host("thumbnail_host"), v.frame_host("embed_host")};
    v.finish();
  }
  e.short_video = service("short_video");
  {
    Members a(m.take("video_hosting_a"), m.child("video_hosting_a"));
    // Reads the embed host with host, not frame_host, so this one takes no port even on loopback.
    e.video_hosting_a = {a.hosts("hosts"), a.hosts("short_link_hosts"), a.host("embed_host")};
    a.finish();
  }
  e.video_hosting_b = service("video_hosting_b");
  e.music_streaming = service("music_streaming");
  e.audio_sharing = service("audio_sharing");
  {
    Members l(m.take("live_streaming"), m.child("live_streaming"));
    // Both embed hosts are strings, so their order must follow LiveStreamingService: the player
    // first, then the clips.
    e.live_streaming = {l.hosts("hosts"), l.hosts("clip_hosts"), l.host("player_embed_host"),
                        l.host("clip_embed_host")};
    l.finish();
  }
  e.photo_sharing = service("photo_sharing");
  e.microblogging = service("microblogging");
  e.discussion_forum = service("discussion_forum");
  e.social_network = service("social_network");
  e.gif_service = service("gif_service");
  e.image_host = service("image_host");
  e.clip_host = service("clip_host");
  e.audio_mix = service("audio_mix");
  e.talks = service("talks");
  e.code_playground = service("code_playground");
  e.podcast_directory = service("podcast_directory");
  e.music_store = service("music_store");
  const json& sites = m.take("adult_video_sites");
  // The loop below indexes sites without a check of its own, so the size has to be settled here.
  // Order is kept, because the link classifier goes by position.
  if (!sites.is_array() || sites.size() != kAdultVideoSiteCount) {
    fail(m.child("adult_video_sites"), fmt::format("expected an array of {} services", kAdultVideoSiteCount));
  }
  for (std::size_t i = 0; i < kAdultVideoSiteCount; ++i) {
    e.adult_video_sites[i] = embed_service(sites[i], fmt::format("{}[{}]", m.child("adult_video_sites"), i));
  }
  m.finish();
  return e;
}

// An empty TAVIK_CONFIG counts as unset. The code relies on veltra::fatal not returning: the
// returns after it dereference config, which is undefined when it holds an error.
AppConfig load_or_stop() {
  const char* override_path = std::getenv("TAVIK_CONFIG");
  if (override_path == nullptr || *override_path == '\0') {
    auto config = parse_app_config(kProductionConfigJson);
    if (!config) veltra::fatal("production configuration: " + config.error());
    return *config;
  }
  std::ifstream file(override_path, std::ios::binary);
  if (!file) veltra::fatal(fmt::format("TAVIK_CONFIG: cannot read {}", override_path));
  std::ostringstream text;
  // An empty file gives an empty string, which isn't JSON, so parsing refuses it.
  text << file.rdbuf();
  auto config = parse_app_config(text.str());
  if (!config) veltra::fatal(fmt::format("TAVIK_CONFIG {}: {}", override_path, config.error()));
  return *config;
}

}  // namespace

std::expected<AppConfig, std::string> parse_app_config(std::string_view json_text) {
  // With exceptions off, malformed text yields a discarded value instead of a throw, so the catch
  // below needs to handle only ConfigError.
  const json document = json::parse(json_text, nullptr, /*allow_exceptions=*/false);
  if (document.is_discarded()) return std::unexpected("not a JSON document");
  try {
    Members m(document, "");
    AppConfig config;
    {
      Members w(m.take("web_front"), "web_front");
      config.web_front.host = w.host("host");
      w.finish();
    }
    config.services = service_hosts(m.take("services"), "services");
    {
      Members g(m.take("ip_geolocation"), "ip_geolocation");
      config.ip_geolocation.calling_code_url = g.https_url("calling_code_url");
      config.ip_geolocation.country_url = g.https_url("country_url");
      config.ip_geolocation.location_hosts = g.page_hosts("location_hosts", 5);
      config.ip_geolocation.lobby_urls = g.https_urls("lobby_urls", 3);
      config.ip_geolocation.nearby_urls = g.https_urls("nearby_urls", 2);
      g.finish();
    }
    {
      Members l(m.take("location"), "location");
      config.location.reverse_geocode_url = l.https_url("reverse_geocode_url");
      l.finish();
    }
    {
      Members support(m.take("support"), "support");
      config.support.email = support.email("email");
      support.finish();
    }
    {
      Members login(m.take("login"), "login");
      // Read by hand, since Members has no reader for required free text. The path is spelled out
      // and has to follow the section's name.
      const json& tagline = login.take("tagline");
      if (!tagline.is_string() || tagline.get<std::string>().empty())
        fail("login.tagline", "expected a non-empty string");
      config.login.tagline = tagline.get<std::string>();
      config.login.reviewer_mail_domain = login.host("reviewer_mail_domain");
      config.login.legal_host = login.frame_host("legal_host");
      login.finish();
    }
    config.maps = maps_service(m.take("maps"), "maps");
    config.embeds = embed_services(m.take("embeds"), "embeds");
    // The one section that may be missing; the defaults of CallsConfig then stay. It must come
    // after services, which it is checked against.
    if (document.contains("calls")) config.calls = calls_config(m.take("calls"), "calls", config.services);
    // Runs last, so an unknown top-level member is reported only once every section has passed.
    m.finish();
    return config;
  } catch (const ConfigError& error) {
    // config is local to the try block, so a failure midway drops the half-filled object and only
    // the message gets out.
    return std::unexpected(error.message);
  }
}

std::vector<std::string> test_certificate_hosts(const AppConfig& config) {
  std::vector<std::string> hosts;
  if (!config.services.test_server_certificate_file) return hosts;
  auto add = [&hosts](std::string_view authority) {
    if (!is_loopback_host(authority)) return;
    std::string host(authority.substr(0, authority.find(':')));
    if (std::ranges::find(hosts, host) == hosts.end()) hosts.push_back(std::move(host));
  };
  // Holds addresses of strings inside config, which stays unchanged while they are used.
  std::vector<const std::string*> urls = {&config.ip_geolocation.calling_code_url,
                                          &config.ip_geolocation.country_url};
  for (const std::string& url : config.ip_geolocation.lobby_urls) urls.push_back(&url);
  urls.push_back(&config.location.reverse_geocode_url);
  for (const std::string& url : config.ip_geolocation.nearby_urls) urls.push_back(&url);
  for (const std::string* url : urls) {
    // Parsed URLs are "https://" and a host name with an optional port.
    std::string_view rest = std::string_view(*url).substr(std::string_view("https://").size());
    add(rest.substr(0, rest.find('/')));
  }
  for (const std::string& host : config.ip_geolocation.location_hosts) add(host);
  // The page uploads to the media service itself, and reaches the chat API.
  add(config.services.media);
  add(config.services.chat_api);
  return hosts;
}

// The static is initialised on the first call, and the language makes concurrent first calls wait
// for that one initialisation. TAVIK_CONFIG is read just then, so changing it later has no effect.
const AppConfig& app_config() {
  static const AppConfig config = load_or_stop();
  return config;
}

}  // namespace tavik::config
