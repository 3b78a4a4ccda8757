#pragma once
// The application's configuration: the hosts of the services it talks to and
// of the outside services whose links it shows as embeds, and their keys.
// Hosts are lower-case names without scheme, port or path; a link matches a
// host only when its own host, lower-cased, is equal to it. The three HTTPS
// services alone may carry a port (the local stand-in listens on loopback),
// and so may the hosts the page loads embeds from (the maps embed host, the
// video service's picture and player hosts, a trusted player's embed host),
// but only a loopback address.
//
// Loaded once, on first use: from the file named by the environment variable
// TAVIK_CONFIG when it is set, else from production.json compiled into the
// program. A configuration that does not load stops the program.

#include <array>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavik::config {

using HostList = std::vector<std::string>;

// The chat's web front.
struct WebFront {
  std::string host;
};

// The maps service: which links are maps, and its embed endpoint.
struct MapsService {
  std::string api_key;  // URL-safe characters only; it goes into embed URLs as is
  std::string embed_host;
  HostList search_hosts;          // the search company's bare, "www" and maps hosts; path "/maps..."
  HostList shortener_hosts;       // the URL shortener's bare domain; path "/maps..."
  HostList app_short_link_hosts;  // the maps app's short links; any path
};

// The video service whose clips play by their 11-character id.
struct VideoService {
  HostList short_link_hosts;
  HostList web_hosts;          // bare, "www", mobile and music hosts
  HostList privacy_hosts;      // the privacy-enhanced bare and "www" hosts
  std::string thumbnail_host;  // the clip pictures ("/vi/{id}/hqdefault.jpg")
  std::string embed_host;      // the player ("/embed/{id}")
};

// A service whose page links turn into links of its embed player.
struct EmbedService {
  HostList hosts;
  std::string embed_host;
};

struct EmbedServiceWithShortLinks {
  HostList hosts;
  HostList short_link_hosts;
  std::string embed_host;
};

struct LiveStreamingService {
  HostList hosts;
  HostList clip_hosts;
  std::string player_embed_host;  // videos and channels
  std::string clip_embed_host;    // clips
};

inline constexpr std::size_t kAdultVideoSiteCount = 6;

struct EmbedServices {
  VideoService video_service;
  EmbedService short_video;
  EmbedServiceWithShortLinks video_hosting_a;
  EmbedService video_hosting_b;
  EmbedService music_streaming;
  EmbedService audio_sharing;
  LiveStreamingService live_streaming;
  EmbedService photo_sharing;
  EmbedService microblogging;
  EmbedService discussion_forum;
  EmbedService social_network;
  EmbedService gif_service;
  EmbedService image_host;
  EmbedService clip_host;
  EmbedService audio_mix;
  EmbedService talks;
  EmbedService code_playground;
  EmbedService podcast_directory;
  EmbedService music_store;
  // In the order of the watch-page shapes the link classifier knows.
  std::array<EmbedService, kAdultVideoSiteCount> adult_video_sites;
};

// A fixed device position ("test_position": {"latitude", "longitude"}),
// within -90..90 and -180..180.
struct TestPosition {
  double latitude = 0;
  double longitude = 0;
  bool operator==(const TestPosition&) const = default;
};

// The three HTTPS services of the client: each a host name, or a host name
// and a port ("127.0.0.1:8443").
struct ServiceHosts {
  std::string chat_api;
  std::string accounts;
  std::string media;
  // A PEM file of a test certificate authority that the HTTPS client trusts.
  // Only a configuration whose three hosts are loopback addresses may name
  // one, so a test CA never vouches for a real host.
  std::optional<std::string> test_ca_file;
  // A PEM file of the test service's own certificate, which the web engine
  // accepts for the loopback hosts the page fetches from (the IP-geolocation
  // services, the media service and the chat API). Under the same rule as
  // test_ca_file.
  std::optional<std::string> test_server_certificate_file;
  // The device position the web engine gives the page in place of the
  // desktop's location service, so a test sees a known place. Under the same
  // rule as test_ca_file.
  std::optional<TestPosition> test_position = std::nullopt;
};

// Where banned users are told to write.
struct SupportContact {
  std::string email;
};

// What the sign-in screen names: the heading's tagline, the mail domain of
// the reviewer accounts, and the web host of the Terms of Use (/terms/) and
// the Privacy Policy (/privacy/), which the screen shows in a frame (a host
// name, or a loopback address with a port that a local stand-in serves).
struct LoginScreenTexts {
  std::string tagline;
  std::string reviewer_mail_domain;
  std::string legal_host;
};

// Public IP-geolocation services that page scripts ask for the network's
// country. The page fetches them itself (from the page origin), so each
// must answer it with Access-Control-Allow-Origin.
struct IpGeolocation {
  // JSON with "country_calling_code" written as "+" and digits ("+65").
  std::string calling_code_url;
  // JSON with the two-letter "country" ("SG").
  std::string country_url;
  // The five services asked in turn for the network's approximate position
  // (the location share); each a host name, or a loopback address with a
  // port. Their paths and answers are fixed by the page script.
  std::vector<std::string> location_hosts;
  // The three services asked in turn for the first lobby location, each an
  // https URL answering JSON with the position and the place (the page
  // script reads each service's own member names).
  std::vector<std::string> lobby_urls;
  // The two services the Nearby switch asks when the device has no
  // position: the first answers {"loc": "lat,lng"}, the second numeric
  // "latitude" and "longitude".
  std::vector<std::string> nearby_urls;
};

// The public keyless reverse-geocoding service that the Location page asks
// for a place name: an https URL of its "/data/reverse-geocode-client"
// endpoint, fetched by the page itself (so it answers with
// Access-Control-Allow-Origin).
struct LocationServices {
  std::string reverse_geocode_url;
};

// Where calls take their sound and video ("calls", optional as a whole).
enum class CallCapture { Devices, DevicesOrTest, Test };
struct CallsConfig {
  // "devices" (the default), "devices_or_test" or "test": test sources
  // (ticks and a moving pattern) where no device is found, or always.
  CallCapture capture = CallCapture::Devices;
  // Tests only: the addresses the ICE agent is limited to (loopback).
  std::vector<std::string> ice_local_addresses;
  // The public STUN server of an answered direct call, asked on port 19302:
  // a host name or address, without scheme or port ("stun_host").
  std::string stun_host = "stun.l.google.com";
  bool operator==(const CallsConfig&) const = default;
};

struct AppConfig {
  WebFront web_front;
  CallsConfig calls;  // test sources and local addresses only with loopback service hosts
  ServiceHosts services;
  IpGeolocation ip_geolocation;
  LocationServices location;
  SupportContact support;
  LoginScreenTexts login;
  MapsService maps;
  EmbedServices embeds;
};

// Reads a configuration document. Every member is required and unknown
// members are refused, so a typo never passes as a missing service; the
// error names the member ("embeds.talks.hosts[1]: ...").
std::expected<AppConfig, std::string> parse_app_config(std::string_view json_text);

// The hosts (without port) for which the web engine accepts the test server
// certificate: the loopback hosts of the IP-geolocation URLs, the media
// service and the chat API, and none when the configuration names no such
// certificate.
std::vector<std::string> test_certificate_hosts(const AppConfig& config);

// The process-wide configuration (see above).
const AppConfig& app_config();

// The compiled-in production document.
extern const std::string_view kProductionConfigJson;

}  // namespace tavik::config
