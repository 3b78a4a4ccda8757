/*
 * Feeds link texts to classify_message_link and compares the kind and payload it returns with
 * expected ones, then checks the id and text helpers directly. Tables of cases go through
 * expect_all, which runs them against the shared fake configuration; the test of an embed host
 * with a port changes a copy of that configuration and so runs its own loop. Expected map
 * addresses are put together by place and street, not by the functions under test, so a change in
 * the address format shows up as a mismatch. A row with PlainLink and an empty payload states that
 * the link must not become an embed.
 */
#include "src/ui/link_embeds/classify_message_link.h"

#include <gtest/gtest.h>

#include <string>

#include "config/testing/fake_config.h"
#include "src/ui/link_embeds/link_text.h"
#include "src/ui/link_embeds/maps_links.h"

namespace tavik::link_embeds {
namespace {

using enum LinkKind;

// Returns a const reference, so a test that needs other settings has to copy the configuration
// first.
const config::AppConfig& fake() { return config::testing::fake_app_config(); }

// Must equal the maps api_key of the fake configuration: the expected addresses are built from
// this copy, while maps_place_embed_url and maps_streetview_embed_url write the configured one.
constexpr std::string_view kKey = "FakeMapsKey0123456789abcdefghijklmnopqr";
// The run of parent parameters that the live.test players expect, in this order. "&autoplay=false"
// follows it for a video or a channel, and nothing follows it for a clip.
constexpr std::string_view kParents = "&parent=chat.tavik.test&parent=localhost&parent=127.0.0.1";

// Mirrors the output of maps_place_embed_url. The zoom is not clamped here, so a caller passes the
// value it expects after clamping. The default equals kDefaultZoom, so rows whose link gives no
// usable zoom can leave it out.
std::string place(std::string_view q, int zoom = 15) {
  return "https://www.search.test/maps/embed/v1/place?key=" + std::string(kKey) + "&q=" + std::string(q) +
         "&zoom=" + std::to_string(zoom);
}
// Mirrors maps_streetview_embed_url, which has no zoom. The location must match digit for digit:
// six decimals when it comes from "/@" coordinates, but the text as written when it comes from
// "viewpoint=".
std::string street(std::string_view location) {
  return "https://www.search.test/maps/embed/v1/streetview?key=" + std::string(kKey) +
         "&location=" + std::string(location);
}

struct Case {
  std::string link;
  MessageLinkKind expected;
};

// A mismatch does not end the run, since EXPECT_ checks let the loop go on; the link is printed
// with each failure so that its row can be found.
void expect_all(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    const MessageLinkKind got = classify_message_link(c.link, fake());
    // The casts compare the kinds as numbers, so a failure prints two integers.
    EXPECT_EQ(static_cast<int>(got.kind), static_cast<int>(c.expected.kind)) << c.link;
    EXPECT_EQ(got.payload, c.expected.payload) << c.link;
  }
}

// The payload is the 11-character id alone, without query, fragment or trailing slash, and it
// keeps its letter case even when the scheme and host are in capitals. An id-shaped segment is not
// enough by itself: after "/channel/" the link stays plain.
TEST(ClassifyMessageLink, VideoServiceClips) {
  // In the row with two "v" parameters, "bad!" has 4 characters and a "!" that ids may not hold,
  // so the later "a_b-c_d-e_f" is expected. A first value that is no id must not end the search.
  expect_all({
      {"https://video-short.test/dQw4w9WgXcQ", {VideoServiceClip, "dQw4w9WgXcQ"}},
      {"https://video-short.test/dQw4w9WgXcQ?t=42", {VideoServiceClip, "dQw4w9WgXcQ"}},
      {"HTTP://VIDEO-SHORT.TEST/dQw4w9WgXcQ#x", {VideoServiceClip, "dQw4w9WgXcQ"}},
      {"https://video-short.test/dQw4w9WgXc", {PlainLink, ""}},  // 10 characters
      {"https://www.video.test/watch?v=dQw4w9WgXcQ&list=x", {VideoServiceClip, "dQw4w9WgXcQ"}},
      {"https://m.video.test/watch?feature=share&v=bad!&v=a_b-c_d-e_f", {VideoServiceClip, "a_b-c_d-e_f"}},
      {"https://music.video.test/WATCH?v=dQw4w9WgXcQ#t=3", {VideoServiceClip, "dQw4w9WgXcQ"}},
      {"https://video.test/shorts/dQw4w9WgXcQ?si=abc", {VideoServiceClip, "dQw4w9WgXcQ"}},
      {"https://video.test/live/dQw4w9WgXcQ/", {VideoServiceClip, "dQw4w9WgXcQ"}},
      {"https://www.video-private.test/embed/dQw4w9WgXcQ", {VideoServiceClip, "dQw4w9WgXcQ"}},
      {"https://video.test/watch", {PlainLink, ""}},
      {"https://video.test/channel/dQw4w9WgXcQ", {PlainLink, ""}},
  });
}

// Zooms show the three outcomes of at_coordinates: "17z" is kept, "16.5z" rounds to 17, and "30z"
// lies outside 1 to 21 and falls back to 15. A third piece of "3a" selects Street View instead of
// a zoom.
TEST(ClassifyMessageLink, Maps) {
  // An empty "q=" yields no value, so "ll=52.5,13.4" gets its turn. In
  // "/place/Brandenburger+Tor/@x" the "/@" part has one piece and no comma, so it is given up and
  // the path word supplies the name. Raw quotes and angle brackets are dropped from a search text,
  // but "%22" stays because nothing is decoded. The app short link host needs no "/maps" path, yet
  // without a search text it still shows nothing.
  expect_all({
      {"https://www.search.test/maps/@52.52,13.405,17z", {Map, place("52.520000,13.405000", 17)}},
      {"https://www.search.test/maps/@52.52,13.405,30z", {Map, place("52.520000,13.405000", 15)}},
      {"https://www.search.test/maps/@52.52,13.405,16.5z/data=x", {Map, place("52.520000,13.405000", 17)}},
      {"https://maps.search.test/maps/@52.52,13.405", {Map, place("52.520000,13.405000")}},
      {"https://search.test/maps/@48.8584,2.2945,3a,75y,90t/data=x", {Map, street("48.858400,2.294500")}},
      {"https://www.search.test/maps/@?api=1&map_action=pano&viewpoint=48.8584,2.2945&heading=90",
       {Map, street("48.8584,2.2945")}},
      {"https://www.search.test/maps/search/?api=1&query=Eiffel+Tower", {Map, place("Eiffel+Tower")}},
      {"https://www.search.test/maps?q=Alexanderplatz%20Berlin&hl=de",
       {Map, place("Alexanderplatz%20Berlin")}},
      {"https://www.search.test/maps?q=&ll=52.5,13.4", {Map, place("52.5,13.4")}},
      {"https://www.search.test/maps/dir/?api=1&destination=Brandenburger+Tor",
       {Map, place("Brandenburger+Tor")}},
      {"https://www.search.test/maps/place/Brandenburger+Tor/@x", {Map, place("Brandenburger+Tor")}},
      {"https://www.search.test/maps?q=%22a%22'<b>`c", {Map, place("%22a%22bc")}},
      {"https://shortener.test/maps/abcd?q=Berlin", {Map, place("Berlin")}},
      {"https://maps.app.shortener.test/xyz?q=Rome", {Map, place("Rome")}},
      // Path words compare without case; hosts are lower-cased first.
      {"https://www.search.test/Maps/@52.52,13.405", {Map, place("52.520000,13.405000")}},
      {"https://WWW.Search.Test/MAPS?Q=Berlin", {Map, place("Berlin")}},
      {"https://shortener.test/mAPs/abcd?q=Berlin", {Map, place("Berlin")}},
      // No maps path, nothing to show, or coordinates out of range: later stages.
      {"https://www.search.test/search?q=Berlin", {PlainLink, ""}},
      {"https://shortener.test/abcd?q=Berlin", {PlainLink, ""}},
      {"https://maps.app.shortener.test/xyz", {PlainLink, ""}},
      {"https://www.search.test/maps/@95,13.4,17z", {PlainLink, ""}},
      {"https://www.search.test/maps/@95,13.4,17z/photo.png", {Picture, ""}},
      {"https://www.search.test/maps/@nan,inf", {PlainLink, ""}},
  });
  // Called directly because a link cannot bring these zooms this far: at_coordinates replaces a
  // zoom outside 1 to 21 by the default. Here 0 is clamped up to 1 and 99 down to 21.
  EXPECT_EQ(maps_place_embed_url(fake().maps, "x", 0), place("x", 1));
  EXPECT_EQ(maps_place_embed_url(fake().maps, "x", 99), place("x", 21));
}

// A place this program sent names the embed host as configured, a port and
// all: it reads back as a map there, and only there.
TEST(ClassifyMessageLink, SentPlacesOnAnEmbedHostWithAPort) {
  // A copy, so that the shared fake configuration keeps its own host for the other tests.
  config::AppConfig local = fake();
  // The port puts a ":" into the host text, which is_maps_link refuses for other hosts. Only its
  // comparison with embed_host, made before that check, lets these links through.
  local.maps.embed_host = "127.0.0.1:8443";
  // Written out here because place and street have the usual host built in.
  const std::string embed = "https://127.0.0.1:8443/maps/embed/v1/place?key=" + std::string(kKey);
  // The viewpoint row carries "1.5,103.25" over unpadded. The plain rows each miss one condition:
  // another port makes another host text, user info before "@" stays part of the host and so
  // breaks the equality, and "/elsewhere" does not begin with "/maps".
  const std::vector<Case> cases = {
      {"https://127.0.0.1:8443/maps?q=1.500000,103.250000", {Map, embed + "&q=1.500000,103.250000&zoom=15"}},
      {"https://127.0.0.1:8443/maps/@?api=1&map_action=pano&viewpoint=1.5,103.25",
       {Map,
        "https://127.0.0.1:8443/maps/embed/v1/streetview?key=" + std::string(kKey) + "&location=1.5,103.25"}},
      {"https://127.0.0.1:9999/maps?q=1.5,103.25", {PlainLink, ""}},
      {"https://evil.test@127.0.0.1:8443/maps?q=1.5,103.25", {PlainLink, ""}},
      {"https://127.0.0.1:8443/elsewhere?q=1.5,103.25", {PlainLink, ""}},
  };
  // Repeats the checks of expect_all, which passes the unchanged configuration and so cannot serve
  // here.
  for (const Case& c : cases) {
    const MessageLinkKind got = classify_message_link(c.link, local);
    EXPECT_EQ(static_cast<int>(got.kind), static_cast<int>(c.expected.kind)) << c.link;
    EXPECT_EQ(got.payload, c.expected.payload) << c.link;
  }
}

// The expected payload is a player address, not the link that was sent. Many rows carry over only
// an id; the audio and social rows put the whole link, percent-encoded, into a parameter. A page
// of a known service whose shape gives no id, such as an "about" page, is expected to stay a plain
// link.
TEST(ClassifyMessageLink, TrustedPlayers) {
  // Where the id sits differs by service. For video-b.test it is the all-digit segment, whether
  // last, as in "channels/staff/123456789", or first, as in "123456789/0a1b2c". For gifs.test it
  // is what follows the last hyphen of the slug, while "ab12-some-title" gives the part before the
  // first hyphen. "Track" keeps its capital in the payload but "REEL" becomes "reel". "settings"
  // and "Directory" look like channel names and must still not open a channel player, whatever
  // their case.
  expect_all({
      {"https://www.short-video.test/@ann/video/7234567890123456789",
       {Player, "https://www.short-video.test/player/v1/7234567890123456789"}},
      {"https://www.short-video.test/@ann/video/abc", {PlainLink, ""}},
      {"https://video-a.test/video/x8abc12_funny-title",
       {Player, "https://www.video-a.test/embed/video/x8abc12"}},
      {"https://video-a-short.test/x8abc12", {Player, "https://www.video-a.test/embed/video/x8abc12"}},
      {"https://video-b.test/channels/staff/123456789",
       {Player, "https://player.video-b.test/video/123456789"}},
      {"https://video-b.test/123456789/0a1b2c", {Player, "https://player.video-b.test/video/123456789"}},
      {"https://video-b.test/about", {PlainLink, ""}},
      {"https://open.music.test/Track/4uLU6hMCjMI75M1A2tKUQC?si=x",
       {Player, "https://open.music.test/embed/Track/4uLU6hMCjMI75M1A2tKUQC"}},
      {"https://open.music.test/user/4uLU6hMCjMI75M1A2tKUQC", {PlainLink, ""}},
      {"https://on.audio.test/aBc",
       {Player, "https://w.audio.test/player/?url=https%3A%2F%2Fon.audio.test%2FaBc&auto_play=false"}},
      {"https://audio.test/", {PlainLink, ""}},
      {"https://clips.live.test/FunnyClipSlug-abc",
       {Player, "https://clips.live.test/embed?clip=FunnyClipSlug-abc" + std::string(kParents)}},
      {"https://www.live.test/videos/123456",
       {Player, "https://player.live.test/?video=v123456" + std::string(kParents) + "&autoplay=false"}},
      {"https://m.live.test/somechannel/clip/SlugName",
       {Player, "https://clips.live.test/embed?clip=SlugName" + std::string(kParents)}},
      {"https://live.test/somechannel",
       {Player, "https://player.live.test/?channel=somechannel" + std::string(kParents) + "&autoplay=false"}},
      {"https://live.test/settings", {PlainLink, ""}},
      {"https://live.test/Directory", {PlainLink, ""}},
      {"https://www.photo.test/p/CxYz123/", {Player, "https://www.photo.test/p/CxYz123/embed/"}},
      {"https://www.photo-short.test/REEL/CxYz123", {Player, "https://www.photo.test/reel/CxYz123/embed/"}},
      {"https://photo.test/stories/ann", {PlainLink, ""}},
      {"https://mobile.microblog-new.test/ann/status/1234567890",
       {Player, "https://platform.microblog.test/embed/Tweet.html?id=1234567890"}},
      {"https://old.forum.test/r/cpp/comments/abc/title/?utm=x",
       {Player, "https://www.forum-media.test/r/cpp/comments/abc/title?embed=true"}},
      {"https://forum.test/r/cpp/", {PlainLink, ""}},
      {"https://forum.test/r/cpp/comments/a'b", {PlainLink, ""}},
      {"https://m.social.test/ann/videos/123",
       {Player,
        "https://www.social.test/plugins/video.php?href=https%3A%2F%2Fm.social.test%2Fann%2Fvideos%2F123"
        "&show_text=false"}},
      {"https://social.test/ann/posts/1",
       {Player,
        "https://www.social.test/plugins/post.php?href=https%3A%2F%2Fsocial.test%2Fann%2Fposts%2F1"
        "&show_text=false"}},
      {"https://gifs.test/gifs/funny-cat-3o7abKhOpu0NwenH3O",
       {Player, "https://gifs.test/embed/3o7abKhOpu0NwenH3O"}},
      {"https://i.images.test/AbC123x.jpeg", {Player, "https://images.test/AbC123x/embed"}},
      {"https://clips.test/moo42", {Player, "https://clips.test/e/moo42"}},
      {"https://www.mixes.test/ann/my-mix/",
       {Player, "https://www.mixes.test/widget/iframe/?hide_cover=1&feed=%2Fann%2Fmy-mix%2F"}},
      {"https://www.mixes.test/ann", {PlainLink, ""}},
      {"https://talks.test/talks/ann_lee_how_to", {Player, "https://embed.talks.test/talks/ann_lee_how_to"}},
      {"https://code-pen.test/ann/pen/abcDEF", {Player, "https://code-pen.test/ann/embed/abcDEF"}},
      {"https://code-pen.test/ann/details/abcDEF", {PlainLink, ""}},
      {"https://podcasts.store.test/us/podcast/x/id123?i=1",
       {Player, "https://embed.podcasts.store.test/us/podcast/x/id123"}},
      {"https://music.store.test/us/album/x/1", {Player, "https://embed.music.store.test/us/album/x/1"}},
      {"https://music.store.test/us", {PlainLink, ""}},
      // The six built-in adult video sites.
      {"https://www.adult-1.test/view_video.php?viewkey=ph5f3a&t=1",
       {Player, "https://www.adult-1.test/embed/ph5f3a"}},
      {"https://adult-2.test/watch/12345/title", {Player, "https://www.adult-2.test/embed/12345"}},
      {"https://m.adult-3.test/12345", {Player, "https://www.adult-3.test/?id=12345"}},
      {"https://adult-4.test/video12345/title", {Player, "https://www.adult-4.test/embedframe/12345"}},
      {"https://adult-5.test/videos/ab12-some-title", {Player, "https://www.adult-5.test/embed/ab12"}},
      {"https://adult-6.test/ab12-some-title", {Player, "https://www.adult-6.test/embed/ab12/"}},
      {"https://adult-6.test/ab12", {PlainLink, ""}},
  });
}

// The extension is looked for before any "?" or "#" and without regard to case, so "a.GIF?x=1" is
// an animated picture. Only the last extension counts: "a.png.html" stays plain. The payload is
// empty for these kinds.
TEST(ClassifyMessageLink, FilesAndPlainLinks) {
  // The ".webp" row expects AnimatedPicture, not Picture, although the name does not tell whether
  // the file moves. Empty text is valid input and gives a plain link.
  expect_all({
      {"https://cdn.example.test/a.GIF?x=1", {AnimatedPicture, ""}},
      {"https://cdn.example.test/a.webp#frag", {AnimatedPicture, ""}},
      {"https://cdn.example.test/a.png", {Picture, ""}},
      {"https://cdn.example.test/a.JPG", {Picture, ""}},
      {"http://cdn.example.test/a.jpeg", {Picture, ""}},
      {"https://cdn.example.test/a.mp4", {VideoFile, ""}},
      {"https://cdn.example.test/a.webm", {VideoFile, ""}},
      {"https://cdn.example.test/a.mp3", {AudioFile, ""}},
      {"https://cdn.example.test/a.wav", {AudioFile, ""}},
      {"https://cdn.example.test/a.ogg", {AudioFile, ""}},
      {"https://cdn.example.test/a.png.html", {PlainLink, ""}},
      {"https://cdn.example.test/", {PlainLink, ""}},
      {"cdn.example.test/a.png", {Picture, ""}},  // no scheme: only the extension counts
      {"just words", {PlainLink, ""}},
      {"", {PlainLink, ""}},
  });
}

// A service is recognised by its whole host text, so a longer name around it, a port or user info
// must lead to a plain link. split_link ends the host only at "/", "?" or "#"; in the backslash
// rows the host therefore includes the backslash and what follows it, and equals no service host.
// Nothing is percent-decoded either: "%64Qw4w9WgXcQ" has 13 characters and a "%", so it is no id.
TEST(ClassifyMessageLink, HostileLinksAreNeverTrustedServices) {
  // 1 << 20 is 1,048,576 characters after "v=", where an id has 11. The row expects an ordinary
  // plain link for a very long text too.
  const std::string huge = "https://www.video.test/watch?v=" + std::string(1 << 20, 'a');
  expect_all({
      // User info, ports and look-alike hosts.
      {"https://video.test@evil.test/watch?v=dQw4w9WgXcQ", {PlainLink, ""}},
      {"https://evil.test@video-short.test/dQw4w9WgXcQ", {PlainLink, ""}},
      {"https://video-short.test:443/dQw4w9WgXcQ", {PlainLink, ""}},
      {"https://user@www.search.test/maps/@52.5,13.4", {PlainLink, ""}},
      {"https://www.search.test:8080/maps?q=Berlin", {PlainLink, ""}},
      {"https://video-short.test.evil.test/dQw4w9WgXcQ", {PlainLink, ""}},
      {"https://evil-video-short.test/dQw4w9WgXcQ", {PlainLink, ""}},
      // Backslashes: browsers read "\" as "/", so the host here is not the service's.
      {"https://evil.test\\@video-short.test/dQw4w9WgXcQ", {PlainLink, ""}},
      {"https://video-short.test\\.evil.test/dQw4w9WgXcQ", {PlainLink, ""}},
      {"https://clips.test\\evil.test/moo42", {PlainLink, ""}},
      // Percent-encoding in the host, and encoded ids.
      {"https://video%2Dshort.test/dQw4w9WgXcQ", {PlainLink, ""}},
      {"https://video-short.test/%64Qw4w9WgXcQ", {PlainLink, ""}},
      {"https://clips.test/moo%2F..%2Fevil", {PlainLink, ""}},
      // Non-ASCII look-alike hosts (Cyrillic "о", full-width "．").
      {"https://vid\xD0\xB5o-short.test/dQw4w9WgXcQ", {PlainLink, ""}},
      {"https://clips\xEF\xBC\x8Etest/moo42", {PlainLink, ""}},
      // Script and data schemes, and quotes in what would reach the page.
      {"javascript:alert(1)//a.png", {Picture, ""}},  // a file kind, but no URL is made from it
      {"https://forum.test/r/x/comments/\"><script>", {PlainLink, ""}},
      {"https://podcasts.store.test/us/podcast/a\\b", {PlainLink, ""}},
      {"https://talks.test/talks/a\"onload=\"x", {PlainLink, ""}},
      {huge, {PlainLink, ""}},
  });
}

// The limits are tested on both sides: 11 characters pass as a video id and 10 do not, 128 and 129
// frame the token length, and 32 and 33 the number of digits. Empty text is no token.
TEST(LinkText, Helpers) {
  EXPECT_TRUE(is_video_service_id("a_b-c_d-e_f"));
  EXPECT_FALSE(is_video_service_id("a_b-c_d-e_"));
  // This text has 12 characters, so the length already refuses it before the "+" is looked at.
  EXPECT_FALSE(is_video_service_id("a_b-c_d-e_f+"));
  EXPECT_TRUE(is_embed_token(std::string(128, 'x')));
  EXPECT_FALSE(is_embed_token(std::string(129, 'x')));
  EXPECT_FALSE(is_embed_token(""));
  EXPECT_TRUE(is_numeric_id(std::string(32, '9')));
  EXPECT_FALSE(is_numeric_id(std::string(33, '9')));
  // One of each of the five removed characters stands between the letters, so one that the filter
  // misses shows up in the result.
  EXPECT_EQ(strip_markup_chars("a\"b'c<d>e`f"), "abcdef");
}

}  // namespace
}  // namespace tavik::link_embeds
