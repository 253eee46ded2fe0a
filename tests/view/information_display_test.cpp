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
  bool underlined = false, hand = false;
  int width = 1000, path_width = 1000;  // pixels for the title
  TempFolder temp;
  FakeTextPlatform platform;
  Settings settings;
  Session session;
  FakeReaders readers;
  FakeShellServices shell;
  InformationDisplay display{*this, settings, session, platform, [] { return 12; }, readers};
  DispEvents events{display, *this, shell};
};

TEST_F(InformationDisplayTest, TellsTitleAndCounterAndTellsTheTray) {
  EXPECT_EQ(Title("/m/100%25 & more.mp3"), "100% & more.mp3");
  EXPECT_EQ(tray, "Kestrelview: 100%25 & more.mp3 - 0000 / 0000") << "not decoded";
  settings.PlaylistIndex = 3;
  settings.IncludePathInFileTitle = FromBool(true);
  path_width = 110;
  EXPECT_EQ(Title("/music/a.mp3"), "/m.../a.mp3");
  EXPECT_EQ(tray, "Kestrelview: /m.../a.mp3 - 0000 / 0000") << "it does not play from the list";
  settings.PlayingFromPlaylist = FromBool(true);
  session.AsxInfo.entry = "http://h/s%20t";
  EXPECT_EQ(Title("/music/a.asx"), "http://h/s t");
  EXPECT_EQ(disp[kDispCounter], "0003 / 0012");
  settings.PlaylistIndex = -1;
  Title("/m/a.mp3");
  EXPECT_EQ(disp[kDispCounter], "0000 / 0000");
}

TEST_F(InformationDisplayTest, GivesUpTheBeginningOfALongTitle) {
  const auto shown = [this](int pixels, const std::string& name) {
    width = pixels;
    return Title("/m/" + name);
  };
  EXPECT_EQ(shown(70, "abcdefgh"), "efgh...");
  EXPECT_EQ(shown(10, "abc"), "abc") << "three characters are never cut";
  EXPECT_EQ(shown(40, "a%20b%20c"), "c...");
  EXPECT_EQ(shown(50, "%41%42%43%44%45%46"), "46...") << "cut from the name as it is written";
  EXPECT_EQ(shown(60, "\u00E4\u00F6\u00FC\u00E4"), "\u00E4...") << "two bytes each";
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
  EXPECT_EQ(Data("/gone.mp3"), "Size not available!|Copyright info not available!");
  EXPECT_EQ(Data("https://h.org/a%20b/c.mp3"), "https://h.org/_|Internet (SSL) Connection");
  EXPECT_EQ(Data("ftp://h/c"), "ftp://h/_|Internet (FTP) Connection");
  EXPECT_EQ(Data("mms://h/c"), "\\\\h/_|LAN Connection");
  EXPECT_EQ(Data("http://h"), "http://http-__h/_|Internet Connection");
}

TEST_F(InformationDisplayTest, DescribesMpegAudioByItsTag) {
  const std::string technical = "128 Bit,44100 Hz, 251, Stereo. (3.00 Bytes ~ 00:01:00)";
  const std::string file = temp.Write("mY soNG.MP2", "xyz");
  const auto described = [&](const FakeTag& v1, const FakeTag& v2) {
    readers.v1 = v1;
    readers.v2 = v2;
    underlined = true;
    return Data(file);
  };
  const FakeTag none;
  const FakeTag full{true, "T", "A", "B", 17};
  const FakeTag blank{true, "  ", "", "B", 200};
  EXPECT_EQ(described(full, none), "A : [B] \"T\"|Rock, " + technical);
  EXPECT_EQ(described(none, full), "A : [B] \"T\"|Rock, " + technical);
  EXPECT_EQ(described(blank, full), " : [B] \"My Song\"|" + technical);
  EXPECT_EQ(described(none, none), "ID3Tag info not available.|" + technical);
  readers.header = false;
  EXPECT_EQ(described(full, full), "ID3Tag info not available.|Missing MEPG Header Data");
}

TEST_F(InformationDisplayTest, ShowsTextsFromOutsideReadableAndShort) {
  readers.v1 = {true, "a\r\nb\x1B[0m\xFF", std::string(1'000'000, 'x'), "", -1};
  Data(temp.Write("a.mp3", "xyz"));
  EXPECT_EQ(disp[kDispDataLine1], std::string(247, 'x') + "... \"a b [0m\uFFFD\"");
  session.AsxInfo = {"", "", "me\n" + std::string(1'000'000, 'x'), "more\tinfo", ""};
  const std::string info = Data(temp.Write("a.asx", "x"));
  EXPECT_EQ(info.substr(0, 25), "more info|Copyright: me x");
  EXPECT_LT(info.size(), 2000U);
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
