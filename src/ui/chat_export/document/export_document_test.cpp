/*
 * These tests render whole export documents or escape, name and script single texts, then compare
 * the bytes with literals written out by hand. The fixture builds messages, resets the account
 * store around each test so that days are counted in UTC unless a test sets an offset, and cuts
 * out the rows between the page's fixed opening and footer. A sending time of 0 keeps day headings
 * out of a render, so tests about other parts of a row pass it and can compare the rows exactly.
 */
#include "src/ui/chat_export/document/export_document.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "client_store/testing/fresh_account.h"
#include "src/ui/state/device_time/device_time.h"

namespace tavik::chat_export {
namespace {

// Two tests store a time zone offset through device_time, so the account state has to be renewed
// around each test or the day headings of a later one would shift.
class ExportDocument : public ::testing::Test {
 protected:
  // The device offset reads an empty store: UTC.
  void SetUp() override { app_client_store::testing::start_fresh_account(); }
  // Starting afresh here as well drops an offset the test has stored, so it does not outlive the
  // fixture.
  void TearDown() override { app_client_store::testing::start_fresh_account(); }

  // The sender name is left unset, so an incoming row shows the peer name until a test sets one.
  // The time label is a fixed text, independent of `sent_at`: the renderer prints it as given and
  // uses the timestamp just for day headings.
  static wire::ChatMessage message(std::string text, std::int64_t sent_at, bool outgoing = false) {
    wire::ChatMessage m;
    m.set_text(std::move(text));
    m.set_sent_at_ts(sent_at);
    m.set_is_outgoing(outgoing);
    m.set_time("10:00");
    return m;
  }
  // The text between the wrap's opening and the footer.
  static std::string rows_of(const std::string& document) {
    // Both markers are found by their markup. A peer name or message cannot imitate them, because
    // the renderer writes "<" in such text as "&lt;". The line feed before the footer belongs to
    // the fixed ending and is cut off with it.
    const std::string open = "<div class=\"wrap\">";
    const auto from = document.find(open) + open.size();
    return document.substr(from, document.find("\n<div class=\"foot\">") - from);
  }
  static std::size_t count(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
  }
};

TEST_F(ExportDocument, EscapesTheFiveCharactersAndLineFeeds) {
  EXPECT_EQ(html_escape("a<b\nc"), "a&lt;b<br>c");
  EXPECT_EQ(html_escape("&\"'<>"), "&amp;&quot;&#39;&lt;&gt;");
  // The bytes of multi-byte UTF-8 characters map to themselves, as do the carriage return and the
  // tab; of the line-ending characters just the line feed becomes markup.
  EXPECT_EQ(html_escape("Ana María 🙂\r\t"), "Ana María 🙂\r\t");
  EXPECT_EQ(html_escape(""), "");
}

// Long texts are escaped in pieces, and a document outgrows the room first
// made for it: neither may show in the bytes.
TEST_F(ExportDocument, LongTextsComeOutWholeAndInOrder) {
  // The input grows to 35,000 bytes, escaped in nine slices of at most 4,096. The first slice ends
  // one byte into the 586th unit, since 585 units take 4,095 bytes. Each unit grows from 7 bytes
  // to 26, so the expected text has 130,000.
  std::string text;
  std::string escaped;
  for (int i = 0; i < 5'000; ++i) {  // seven bytes a time, so no piece ends on a unit
    text += "a<b\n&'\"";
    escaped += "a&lt;b<br>&amp;&#39;&quot;";
  }
  EXPECT_EQ(html_escape(text), escaped);
  // Appending must begin at the string's current end, here offset 4, and leave the bytes before it
  // alone.
  std::string appended = "kept";
  append_html_escaped(appended, text);
  EXPECT_EQ(appended, "kept" + escaped);

  // The writer starts with 4,096 + 2 × 256 = 4,608 bytes of room, which the escaped peer name in
  // the title already exceeds. The long text then returns as sender, body and time label, so the
  // room has to grow while earlier output is kept.
  auto long_in = message(text, 0);
  long_in.set_sender_name(text);
  auto long_out = message(text, 0, true);
  long_out.set_time(text);
  const std::string rows = rows_of(render_export_document(text, {long_in, long_out}));
  EXPECT_EQ(rows, "<div class=\"row in\"><div class=\"bubble\"><div class=\"who\">" + escaped +
                      "</div><div class=\"txt\">" + escaped +
                      "</div><div class=\"time\">10:00</div></div></div>" +
                      "<div class=\"row out\"><div class=\"bubble\"><div class=\"txt\">" + escaped +
                      "</div><div class=\"time\">" + escaped + "</div></div></div>");
}

// One "_" stands for one character, not one byte: the two-byte "í" gives a single underscore, and
// the space and the four-byte emoji after it give two. A name with a letter or digit keeps its own
// underscores, as "_x_" does, while one that yields nothing but underscores, or is empty, takes
// the fallback base.
TEST_F(ExportDocument, FileNamesKeepAsciiLettersAndDigits) {
  struct Case {
    const char* peer;
    const char* file;
  } cases[] = {
      {"Ana Mar\u00eda \U0001F642", "Ana_Mar_a__-tavik-chat.html"},
      {"!!!", "tavik-chat-tavik-chat.html"},
      {"", "tavik-chat-tavik-chat.html"},
      {"___", "tavik-chat-tavik-chat.html"},
      {"a<b\nc", "a_b_c-tavik-chat.html"},
      {"Dee", "Dee-tavik-chat.html"},
      {"_x_", "_x_-tavik-chat.html"},
      {"../../etc/passwd", "______etc_passwd-tavik-chat.html"},
      {"\xe6\x97\xa5\xe6\x9c\xac", "tavik-chat-tavik-chat.html"},  // two CJK characters
  };
  for (const Case& c : cases) EXPECT_EQ(export_file_name(c.peer), c.file) << c.peer;
}

TEST_F(ExportDocument, RowsCarryTextSidesSendersReactionsAndTimes) {
  auto in = message("a<b\nc", 1'767'607'200);  // Monday, 5 January 2026 10:00 UTC
  // A name that is set but blank counts as no name, so this row must show the peer name.
  in.set_sender_name("  ");
  // A reaction by one account shows the emoji alone; from two accounts on, the number follows it,
  // as in "😂 3" below.
  auto* once = in.add_reactions();
  once->set_emoji("👍");
  once->add_tavikaccountid("a");
  auto* thrice = in.add_reactions();
  thrice->set_emoji("😂");
  for (const char* id : {"a", "b", "c"}) thrice->add_tavikaccountid(id);
  auto named = message("hi", 1'767'607'260);
  named.set_sender_name("Bo");
  auto out = message("me", 1'767'607'320, true);
  // Outgoing rows have no sender line, so this name must not appear in the output.
  out.set_sender_name("Me");
  const std::string doc = render_export_document("Dee & Co", {in, named, out});

  EXPECT_EQ(
      rows_of(doc),
      "<div class=\"day\">Monday, 5 January 2026</div>"
      "<div class=\"row in\"><div class=\"bubble\"><div class=\"who\">Dee &amp; Co</div>"
      "<div class=\"txt\">a&lt;b<br>c</div>"
      "<div class=\"reacts\"><span class=\"react\">👍</span><span class=\"react\">😂 3</span></div>"
      "<div class=\"time\">10:00</div></div></div>"
      "<div class=\"row in\"><div class=\"bubble\"><div class=\"who\">Bo</div><div class=\"txt\">hi</div>"
      "<div class=\"time\">10:00</div></div></div>"
      "<div class=\"row out\"><div class=\"bubble\"><div class=\"txt\">me</div>"
      "<div class=\"time\">10:00</div></div></div>");
  EXPECT_NE(doc.find("<title>Tavik Chat — Dee &amp; Co</title>"), std::string::npos);
  EXPECT_NE(doc.find("<div class=\"head\">Dee &amp; Co<small>Chat export from Tavik Chat</small></div>"),
            std::string::npos);
  EXPECT_TRUE(doc.starts_with("<!doctype html><html lang=\"en\"><head><meta charset=\"utf-8\">\n"));
  EXPECT_TRUE(
      doc.ends_with("\n<div class=\"foot\">Exported from Tavik Chat. This file lives only on your "
                    "device.</div>\n</div></body></html>"));
  // Finds the print rules in the style sheet, which turn the dark page white on paper.
  EXPECT_NE(doc.find("@media print{\nbody{background:#fff; color:#000}"), std::string::npos);
}

TEST_F(ExportDocument, DayHeadersChangeWithTheDayAndSkipMessagesWithoutATime) {
  const std::int64_t monday = 1'767'607'200;
  // Messages 1 and 3 fall in day 20,458 since 1970 and messages 4 and 6 in day 20,459. The ones
  // without a time, 2 and 5, neither get a heading nor make the renderer forget the current day,
  // so message 3 does not repeat Monday's.
  const std::string rows = rows_of(render_export_document(
      "P", {message("1", monday), message("2", 0), message("3", monday + 3600), message("4", monday + 86'400),
            message("5", 0), message("6", monday + 86'500)}));
  EXPECT_EQ(count(rows, "class=\"day\""), 2u);
  EXPECT_LT(rows.find("Monday, 5 January 2026"), rows.find(">3<"));
  EXPECT_LT(rows.find(">3<"), rows.find("Tuesday, 6 January 2026"));
}

TEST_F(ExportDocument, DaysEndAtTheDevicesMidnightEitherSideOfUtc) {
  const std::int64_t monday_midnight_utc = 1'767'571'200;  // Monday, 5 January 2026 00:00 UTC
  for (const std::int32_t minutes : {-180, 330}) {
    SCOPED_TRACE(minutes);
    device_time::DEVICE_TZ_OFFSET_MINUTES.set(minutes);
    // Local midnight comes earlier in UTC when the device is ahead. At 330 minutes it is 19,800
    // seconds before UTC midnight; at -180 it is 10,800 seconds after.
    const std::int64_t local_midnight = monday_midnight_utc - std::int64_t{minutes} * 60;
    const std::string rows = rows_of(render_export_document(
        "P", {message("a", local_midnight - 1), message("b", local_midnight),
              message("c", local_midnight + 86'399), message("d", local_midnight + 86'400)}));
    // The messages sit on the last second of Sunday, the first and last of Monday and the first of
    // Tuesday. "b" and "c" share a heading, which leaves three; a boundary off by one second would
    // move a message under the wrong day.
    EXPECT_EQ(count(rows, "class=\"day\""), 3u);
    EXPECT_LT(rows.find("Sunday, 4 January 2026"), rows.find(">a<"));
    EXPECT_LT(rows.find(">a<"), rows.find("Monday, 5 January 2026"));
    EXPECT_LT(rows.find("Monday, 5 January 2026"), rows.find(">b<"));
    EXPECT_LT(rows.find(">c<"), rows.find("Tuesday, 6 January 2026"));
    EXPECT_LT(rows.find("Tuesday, 6 January 2026"), rows.find(">d<"));
  }
}

TEST_F(ExportDocument, AttachmentsBecomePicturesOrFileLinksWithTheRestAsCaption) {
  // The text around the markers becomes the caption, trimmed and placed after the files even
  // though it was typed before them. The fourth field shows as a size unless it is blank, as for
  // d.pdf, and the quote in the picture's name must be escaped to stay inside the alt attribute.
  const std::string rows =
      rows_of(render_export_document("P", {message("  look  [file:https://m.example/a.png|image/png|a\".png|]"
                                                   "[file:https://m.example/v.mp4|video/mp4|v.mp4|2 MB]"
                                                   "[file:https://m.example/d.pdf|application/pdf|d.pdf|  ]",
                                                   0)}));
  EXPECT_NE(
      rows.find("<img class=\"att\" src=\"https://m.example/a.png\" alt=\"a&quot;.png\" loading=\"lazy\">"
                "<a class=\"file\" href=\"https://m.example/v.mp4\" target=\"_blank\" rel=\"noopener\">"
                "🎬 v.mp4 <span class=\"sz\">(2 MB)</span></a>"
                "<a class=\"file\" href=\"https://m.example/d.pdf\" target=\"_blank\" rel=\"noopener\">"
                "📎 d.pdf</a><div class=\"cap\">look</div>"),
      std::string::npos)
      << rows;
}

TEST_F(ExportDocument, OnlyWebAddressesStayLiveFileLinks) {
  const struct {
    const char* url;
    bool linked;
  } cases[] = {
      {"data:text/html,<script>alert(1)</script>", false},
      {"data:text/html;base64,PHNjcmlwdD4=", false},
      {"https://m.example/d.pdf", true},
      {"http://m.example/d.pdf", true},
  };
  for (const auto& c : cases) {
    const std::string rows = rows_of(render_export_document(
        "P", {message(std::string("[file:") + c.url + "|application/pdf|d.pdf|]", 0)}));
    EXPECT_EQ(rows.find("href=") != std::string::npos, c.linked) << c.url;
    if (c.linked) EXPECT_NE(rows.find(std::string("href=\"") + c.url + "\""), std::string::npos) << rows;
    // For an address that is not http(s) the renderer writes a plain label with the name and
    // leaves the address out altogether, so no trace of it may remain in the rows.
    EXPECT_EQ(rows.find("data:"), std::string::npos) << c.url << ": " << rows;
    EXPECT_NE(rows.find("d.pdf"), std::string::npos) << "the name still shows: " << c.url;
    if (!c.linked) EXPECT_NE(rows.find("<span class=\"file\">📎 d.pdf</span>"), std::string::npos) << rows;
  }
}

// A chat that walks every branch of a row, rendered whole: the document's
// bytes are what stored exports and their readers already hold, so a faster
// render must write exactly these.
TEST_F(ExportDocument, AMixedChatRendersToTheseExactBytes) {
  // At 90 minutes behind UTC the first message falls at 08:30 on the same Monday, yet its row
  // still reads "10:00", because the label is not computed from the timestamp.
  device_time::DEVICE_TZ_OFFSET_MINUTES.set(-90);
  const std::int64_t monday = 1'767'607'200;  // Monday, 5 January 2026 10:00 UTC
  auto in_blank = message("&\"'<>\nAna Mar\u00eda \U0001F642", monday);
  // A space and a no-break space: blank has to cover Unicode white space too, so the peer name is
  // shown.
  in_blank.set_sender_name(" \u00a0");
  auto* one = in_blank.add_reactions();
  one->set_emoji("<3");
  one->add_tavikaccountid("a");
  auto* two = in_blank.add_reactions();
  two->set_emoji("\U0001F602");
  two->add_tavikaccountid("a");
  two->add_tavikaccountid("b");
  auto in_named =
      message("[file:https://m.example/p.jpg|image/jpeg|p<1>.jpg|]  a caption\nover two ", monday + 60);
  in_named.set_sender_name("Bo & \"Al\"");
  in_named.set_time("10:01 & on");
  auto out_files = message(
      "[file:https://m.example/v.webm|video/webm|v.webm|3 MB][file:data:text/html,x|text/html|x.html|]"
      "[file:http://m.example/d.pdf|application/pdf|d.pdf| ]",
      monday + 86'400, true);
  // This body contains "[file:" and so goes through the marker parser, but yields no attachment;
  // it must then come out unchanged, not with the broken markers removed.
  auto out_bad_marker = message("[file:ftp://m.example/a|x|a|] and [file: unclosed", monday + 86'460, true);
  auto no_time = message("", 0);
  // Timestamps below 1 count as having no time, so a negative one gets a row without a day
  // heading.
  auto negative = message("before 1970", -5);
  // The largest timestamp plus the negative offset does not overflow, so a day number is still
  // computed. The row must appear all the same, without a heading.
  auto far = message("far", std::numeric_limits<std::int64_t>::max());
  const std::string doc =
      render_export_document("P<&>", {in_blank, in_named, out_files, out_bad_marker, no_time, negative, far});
  EXPECT_NE(doc.find("<title>Tavik Chat — P&lt;&amp;&gt;</title>"), std::string::npos);
  EXPECT_NE(doc.find("<div class=\"head\">P&lt;&amp;&gt;<small>"), std::string::npos);
  EXPECT_EQ(
      rows_of(doc),
      R"(<div class="day">Monday, 5 January 2026</div>)"
      R"(<div class="row in"><div class="bubble"><div class="who">P&lt;&amp;&gt;</div><div class="txt">&amp;&quot;&#39;&lt;&gt;<br>Ana María 🙂</div><div class="reacts"><span class="react">&lt;3</span><span class="react">😂 2</span></div><div class="time">10:00</div></div></div>)"
      R"(<div class="row in"><div class="bubble"><div class="who">Bo &amp; &quot;Al&quot;</div><div class="txt"><img class="att" src="https://m.example/p.jpg" alt="p&lt;1&gt;.jpg" loading="lazy"><div class="cap">a caption<br>over two</div></div><div class="time">10:01 &amp; on</div></div></div>)"
      R"(<div class="day">Tuesday, 6 January 2026</div>)"
      R"(<div class="row out"><div class="bubble"><div class="txt"><a class="file" href="https://m.example/v.webm" target="_blank" rel="noopener">🎬 v.webm <span class="sz">(3 MB)</span></a><span class="file">📎 x.html</span><a class="file" href="http://m.example/d.pdf" target="_blank" rel="noopener">📎 d.pdf</a></div><div class="time">10:00</div></div></div>)"
      R"(<div class="row out"><div class="bubble"><div class="txt">[file:ftp://m.example/a|x|a|] and [file: unclosed</div><div class="time">10:00</div></div></div>)"
      R"(<div class="row in"><div class="bubble"><div class="who">P&lt;&amp;&gt;</div><div class="txt"></div><div class="time">10:00</div></div></div>)"
      R"(<div class="row in"><div class="bubble"><div class="who">P&lt;&amp;&gt;</div><div class="txt">before 1970</div><div class="time">10:00</div></div></div>)"
      R"(<div class="row in"><div class="bubble"><div class="who">P&lt;&amp;&gt;</div><div class="txt">far</div><div class="time">10:00</div></div></div>)");
}

TEST_F(ExportDocument, VoiceNotesAndForwardsDrawAsTheChatDrawsThem) {
  // Knows a single chat. For other ids it returns nothing, which makes the line read "Forwarded"
  // without a title.
  const auto title = [](std::string_view chat) -> std::optional<std::string> {
    if (chat == "app-dm:tavikaccountid1-tavikaccountid7") return "Casey & Co";
    return std::nullopt;
  };
  const std::string voice_link =
      R"(<a class="file" href="https://m.example/v.m4a" target="_blank" rel="noopener">🎤 Voice message</a>)";
  // A forward header is taken off together with the line feed before it, so "see this" has no
  // trailing "<br>". The rest is drawn like an ordinary body, which is why a forwarded voice note
  // still becomes a link. Marker openings in the middle of a text that form no complete marker
  // stay as typed.
  const struct {
    const char* body;
    std::string txt;  // what the row's text holds
  } cases[] = {
      {"[voice:https://m.example/v.m4a]", voice_link},
      {"[voice:https://m.example/v.m4a|Y2FsbCBtZSBiYWNr]",
       voice_link + "<div class=\"cap\">\u201Ccall me back\u201D</div>"},
      {"[voice:data:audio/mp4;base64,AAAA]", R"(<span class="file">🎤 Voice message</span>)"},
      {"see this\n[fwd:app-dm:tavikaccountid1-tavikaccountid7|42]",
       R"(<div class="fwd">Forwarded from Casey &amp; Co</div>see this)"},
      {"[fwd:0b1f3c9e-4a55-4f8e-9a66-2b7c1d2e3f40|42]", R"(<div class="fwd">Forwarded</div>)"},
      {"[voice:https://m.example/v.m4a]\n[fwd:app-dm:tavikaccountid1-tavikaccountid7|7]",
       R"(<div class="fwd">Forwarded from Casey &amp; Co</div>)" + voice_link},
      {"a [voice: in the text and [fwd: too", "a [voice: in the text and [fwd: too"},
  };
  for (const auto& c : cases) {
    const std::string rows = rows_of(render_export_document("P", {message(c.body, 0, true)}, title));
    EXPECT_EQ(rows, R"(<div class="row out"><div class="bubble"><div class="txt">)" + c.txt +
                        R"(</div><div class="time">10:00</div></div></div>)")
        << c.body;
  }
}

TEST_F(ExportDocument, AnEmptyChatSaysSo) {
  EXPECT_EQ(rows_of(render_export_document("P", {})), "<div class=\"day\">No messages to export.</div>");
}

// JSON encoding escapes the quotes and the line feed but leaves the slash in "</script>" as it is.
// Both values are encoded in one try block, so a document that is not UTF-8 also replaces the file
// name, even a valid one such as "x".
TEST_F(ExportDocument, TheSaveScriptCarriesBothValuesAsJson) {
  const std::string script = export_save_script("<p>\"</script>\n", "a.html");
  EXPECT_TRUE(
      script.starts_with("const __exportDoc = \"<p>\\\"</script>\\n\";\nconst __exportName = \"a.html\";\n"));
  // This word is in neither value passed in, so finding it shows that the fixed save script
  // follows the two constants.
  EXPECT_NE(script.find("force-cache"), std::string::npos);
  // Text that is not UTF-8 cannot be a JSON string: an empty file named chat.html.
  EXPECT_TRUE(export_save_script("\xff", "x")
                  .starts_with("const __exportDoc = \"\";\nconst __exportName = "
                               "\"chat.html\";\n"));
}

}  // namespace
}  // namespace tavik::chat_export
