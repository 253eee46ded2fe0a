// What the labels say of each kind of medium.
#include "view/information_display.h"

#include "support/fake_readers.h"
#include "support/fake_shell_services.h"
#include "support/fake_text_platform.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>
#include <map>
#include <string>

namespace kv {
namespace {

class InformationDisplayTest : public testing::Test, protected InformationView, protected DispHost {
 protected:
  void SetDisp(DispLabel label, const std::string& text) override { disp[label] = text; }
  void SetDispUnderline(DispLabel label, bool underline) override {
    if (label == kDispDataLine1) underlined = underline;
  }
  void SetTrayTip(const std::string& text) override { tray = text; }
  int PanelTextWidth(std::string_view text) const override {
    return 10 * static_cast<int>(text.size());
  }
  int PanelScaleWidth() const override { return width + 12; }
  int TitleLeft() const override { return 10; }
  int DisplayPathWidth() const override { return path_width; }
  void SetDispPointer(DispLabel label, bool on) override {
    EXPECT_EQ(label, kDispDataLine1);
    EXPECT_NE(on, hand);  // only changes
    hand = on;
  }
  void BUtton_Click(int /*Index*/) override {}

  std::string Title(const std::string& file) {
    settings.CurrentFile = file;
    display.UpdateFileDisp("");
    return disp[kDispTitle];
  }
  std::string Data(const std::string& file) {
    settings.CurrentFile = file;
    display.UpdateFileDataDisplay();
    return disp[kDispDataLine1] + (underlined ? "_|" : "|") + disp[kDispDataLine2];
  }

  std::map<DispLabel, std::string> disp;
  std::string tray;
  bool underlined = false;
  bool hand = false;
  int width = 1000;  // pixels for the title
  int path_width = 1000;
  TempFolder temp;
  FakeTextPlatform platform;
  Settings settings;
  Session session;
  FakeReaders readers;
  FakeShellServices shell;
  InformationDisplay display{*this, settings, session, platform, [] { return 12; }, readers};
  DispEvents events{display, *this, shell};
};

TEST_F(InformationDisplayTest, CountsOnlyWhatPlaysFromTheList) {
  const struct {
    int index;
    bool from_list;
    std::string counter;
  } rows[] = {{0, true, "0000 / 0000"},
              {3, false, "0000 / 0000"},
              {3, true, "0003 / 0012"},
              {-1, true, "0000 / 0000"}};
  for (const auto& row : rows) {
    settings.PlaylistIndex = row.index;
    settings.PlayingFromPlaylist = FromBool(row.from_list);
    Title("/m/100%25 & more.mp3");
    EXPECT_EQ(disp[kDispCounter], row.counter);
    EXPECT_EQ(disp[kDispTitle], "100% & more.mp3");
    EXPECT_EQ(tray, "Kestrelview: 100%25 & more.mp3 - " + row.counter);  // not decoded
  }
}

TEST_F(InformationDisplayTest, TakesTheTitleFromStreamPathOrName) {
  EXPECT_EQ(Title("/m/a.mp3"), "a.mp3");
  settings.IncludePathInFileTitle = FromBool(true);
  EXPECT_EQ(Title("/music/a.mp3"), "/music/a.mp3");
  path_width = 110;
  EXPECT_EQ(Title("/music/a.mp3"), "/m.../a.mp3");
  EXPECT_EQ(tray, "Kestrelview: /m.../a.mp3 - 0000 / 0000");
  session.AsxInfo.entry = "http://h/s%20t";
  EXPECT_EQ(Title("/music/a.asx"), "http://h/s t");
}

TEST_F(InformationDisplayTest, GivesUpTheBeginningOfALongTitle) {
  const struct {
    int width;
    std::string name;
    std::string shown;
  } rows[] = {
      {70, "abcdefgh", "efgh..."},
      {10, "abc", "abc"},  // three characters are never cut
      {40, "a%20b%20c", "c..."},
      {50, "%41%42%43%44%45%46", "46..."},  // cut from the name as it is written
      {60, "\xC3\xA4\xC3\xB6\xC3\xBC\xC3\xA4", "\xC3\xA4..."},  // two bytes each
  };
  for (const auto& row : rows) {
    width = row.width;
    EXPECT_EQ(Title("/m/" + row.name), row.shown) << row.name << " in " << row.width;
  }
}

TEST_F(InformationDisplayTest, DescribesALocalFile) {
  const std::string wave = temp.Write("a.wav", std::string(4'404'019, 'x'));
  EXPECT_EQ(Data(wave), "4.20 MB, .WAV file|");
  session.MovieWidth = 640;
  session.MovieHeight = 480;
  platform.decimal_separator = ",";
  EXPECT_EQ(Data(wave), "4,20 MB, 640 x 480, .WAV file|");
  session.MovieHeight = 0;
  EXPECT_EQ(Data(temp.Write("noname", "x")), "1,00 Bytes,  file|");
  session.AsxInfo = {"t", "a", "me", "more", "http://h/s"};
  underlined = true;
  EXPECT_EQ(Data(temp.Write("a.ASX", "x")), "more|Copyright: me");
  EXPECT_EQ(Data(""), "more|Copyright: me");  // nothing is open: nothing changes
}

TEST_F(InformationDisplayTest, DescribesAnAddressAndWhatIsGone) {
  disp[kDispDataLine2] = "before";
  const struct {
    std::string file;
    std::string shown;
  } rows[] = {
      {"/gone.mp3", "Size not available!|Copyright info not available!"},
      {"https://h.org/a%20b/c.mp3", "https://h.org/_|Internet (SSL) Connection"},
      {"ftp://h/c", "ftp://h/_|Internet (FTP) Connection"},
      {"mms://h/c", "\\\\h/_|LAN Connection"},
      {"http://h", "http://http-__h/_|Internet Connection"},
  };
  for (const auto& row : rows) EXPECT_EQ(Data(row.file), row.shown);
}

TEST_F(InformationDisplayTest, DescribesMpegAudioByItsTag) {
  const std::string technical = "128 Bit,44100 Hz, 251, Stereo. (3.00 Bytes ~ 00:01:00)";
  const FakeTag none;
  const FakeTag full{true, "T", "A", "B", 17};
  const struct {
    bool header;
    FakeTag v1;
    FakeTag v2;
    std::string shown;
  } rows[] = {
      {true, full, none, "A : [B] \"T\"|Rock, " + technical},
      {true, none, full, "A : [B] \"T\"|Rock, " + technical},
      {true, {true, "  ", "", "B", 200}, full, " : [B] \"My Song\"|" + technical},
      {true, none, none, "ID3Tag info not available.|" + technical},
      {false, full, full, "ID3Tag info not available.|Missing MEPG Header Data"},
  };
  const std::string file = temp.Write("mY soNG.MP2", "xyz");
  for (const auto& row : rows) {
    readers.header = row.header;
    readers.v1 = row.v1;
    readers.v2 = row.v2;
    underlined = true;
    EXPECT_EQ(Data(file), row.shown);
  }
}

TEST_F(InformationDisplayTest, ShowsTextsFromOutsideReadableAndShort) {
  readers.v1 = {true, "a\r\nb\x1B[0m\xFF", std::string(1'000'000, 'x'), "", -1};
  Data(temp.Write("a.mp3", "xyz"));
  EXPECT_EQ(disp[kDispDataLine1], std::string(247, 'x') + "... \"a b [0m\uFFFD\"");
  session.AsxInfo = {"", "", "me\n" + std::string(1'000'000, 'x'), "more\tinfo", ""};
  Data(temp.Write("a.asx", "x"));
  EXPECT_EQ(disp[kDispDataLine1], "more info");
  EXPECT_EQ(disp[kDispDataLine2].substr(0, 15), "Copyright: me x");
  EXPECT_LT(disp[kDispDataLine2].size(), 2000U);

  width = 70;
  EXPECT_EQ(Title("http://h/" + std::string(1'000'000, 'x') + "%0Az"), "%0Az...");
  EXPECT_LT(tray.size(), 1000U);
}

TEST_F(InformationDisplayTest, NeverShowsAPassword) {
  for (const bool path : {false, true}) {
    settings.IncludePathInFileTitle = FromBool(path);
    for (const char* url : {"http://me:secret@host/song.mp3", "http://me:secret@host",
                            "https://me:secret%2F@host/", "ftp://me:s@cret@host/a/b"}) {
      session.AsxInfo = {};
      Title(url);
      Data(url);
      session.AsxInfo.entry = url;
      Title("/list.asx");
      display.UpdateFileDisp("Opening " + std::string(url));
      const std::string all = disp[kDispTitle] + disp[kDispDataLine1] + tray;
      EXPECT_EQ(all.find("me:"), std::string::npos) << all;
      EXPECT_EQ(all.find("cret"), std::string::npos) << all;
    }
  }
  EXPECT_EQ(Data("http://me:secret@host/x"), "http://host/_|Internet Connection");
}

TEST_F(InformationDisplayTest, MakesAnAddressALink) {
  Data("http://me:secret@host/song.mp3");
  events.Disp_MouseMove(kDispDataLine1);
  events.Disp_MouseMove(kDispDataLine1);
  EXPECT_TRUE(hand);
  events.Disp_Click(kDispDataLine1);
  ASSERT_EQ(shell.opened.size(), 1U);
  EXPECT_EQ(shell.opened[0].file, "http://host/");

  Data(temp.Write("a.wav", "x"));
  events.Disp_Click(kDispDataLine1);
  EXPECT_EQ(shell.opened.size(), 1U);
  events.Disp_MouseMove(kDispDataLine1);
  EXPECT_FALSE(hand);
}

}  // namespace
}  // namespace kv
