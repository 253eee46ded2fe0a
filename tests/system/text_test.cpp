// What texts become on their way to the screen.
#include "support/fake_text_platform.h"
#include "system/shown_text.h"
#include "system/text_case.h"
#include "system/text_format.h"

#include <gtest/gtest.h>
#include <limits>
#include <string>

namespace kv {
namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();
constexpr double kNan = std::numeric_limits<double>::quiet_NaN();

struct Row {
  std::string text;
  std::string becomes;
};

TEST(ProperCase, RaisesTheFirstCharacterOfEachWord) {
  const FakeTextPlatform platform;
  for (const Row& row : {Row{"  a\tb\nc  ", "  A\tB\nC  "},
                         Row{"don't (LIVE) 2PAC x-ray", "Don't (live) 2pac X-ray"},
                         Row{"\u00E4RGER \u00D6L \u00FCber", "\u00C4rger \u00D6l \u00DCber"},
                         Row{"\u00DFo \U0001F600b", "\u00DFo \U0001F600b"},  // no single upper case
                         Row{"\xE4X", "\xE4x"}}) {
    EXPECT_EQ(ProperCase(row.text, platform), row.becomes);
  }
}

TEST(ShownText, IsOneReadableLine) {
  for (const Row& row :
       {Row{"", ""}, Row{"a\r\n\tb\x01\x7F", "a b"}, Row{std::string("a\0b", 3), "a b"},
        Row{"\xE4\xFF", "\uFFFD\uFFFD"}, Row{"a\u202Eb\u2066c\n", "abc"},
        Row{"\u05D0\u200F\U0001F600", "\u05D0\u200F\U0001F600"},
        Row{"\u00E41234567890", "\u00E4123456..."}, Row{"0123456789\u202E\n", "0123456789"},
        Row{"\x1C \x7F x123456789a", "x123456..."},
        Row{std::string(1'000'000, 'x'), "xxxxxxx..."}}) {
    EXPECT_EQ(ShownText(row.text, 10), row.becomes);
  }
  EXPECT_EQ(ShownText("abc", 2), "..");
}

TEST(WithoutUserInfo, TakesUserAndPasswordOutOfEveryUrl) {
  for (const Row& row :
       {Row{"http://me:secret@host/x", "http://host/x"},
        Row{"http://me:p@ss:w@host:80?q=a@b", "http://host:80?q=a@b"},
        Row{"http://host/a@b", "http://host/a@b"},
        Row{"http://h/?u=ftp://a:b@c/d x://e@f", "http://h/?u=ftp://c/d x://f"},
        Row{"me:secret@host", "me:secret@host"}, Row{"a://b://c@d", "a://b://d"}}) {
    EXPECT_EQ(WithoutUserInfo(row.text), row.becomes);
  }
}

TEST(TextFormat, DecodeUrlText) {
  for (const Row& row :
       {Row{"a+b%20c", "a b c"}, Row{"%C3%A9t%c3%a9", "\xC3\xA9t\xC3\xA9"}, Row{"100%", "100"},
        Row{"100%4", "100\x04"}, Row{"%2B%25", "+%"}, Row{"%4Gx", "\x04x"},
        Row{"50%zz!", std::string("50\0!", 4)}, Row{"", ""}}) {
    EXPECT_EQ(DecodeUrlText(row.text), row.becomes) << row.text;
  }
}

TEST(TextFormat, ByteSizes) {
  const struct {
    double bytes;
    const char* text;
  } rows[] = {{0, "0.00 Bytes"},       {1024, "1024.00 Bytes"},
              {1025, "1.00 KB"},       {1024.0 * 1.125, "1.13 KB"},  // an exact half goes up
              {0x1p20 + 1, "1.00 MB"}, {5000 * 0x1p30, "5000.00 GB"},
              {-0.001, "0.00 Bytes"},  {kInfinity, "0.00 Bytes"}};
  for (const auto& row : rows) EXPECT_EQ(FormatByteSize(row.bytes, "."), row.text) << row.bytes;
  EXPECT_EQ(FormatByteSize(1536, ","), "1,50 KB");
}

TEST(TextFormat, TimeCodes) {
  const struct {
    double seconds;
    const char* whole;
    const char* with_decimals;  // two
  } rows[] = {{-5, "00:00:00", "00:00:00,00"},
              {kNan, "00:00:00", "00:00:00,00"},
              {0.01, "00:00:00", "00:00:00.01"},
              {0.125, "00:00:00", "00:00:00.13"},
              {60, "00:00:59", "00:00:60.00"},
              {3600, "00:59:59", "00:59:60.00"},
              {3723.25, "01:02:03", "01:02:03.25"},
              {360001, "100:00:00", "100:00:01.00"},
              {kInfinity, "999999999:59:59", "999999999:59:60.00"}};
  for (const auto& row : rows) {
    EXPECT_EQ(FormatTimeCode(row.seconds, false, 2), row.whole) << row.seconds;
    EXPECT_EQ(FormatTimeCode(row.seconds, true, 2), row.with_decimals) << row.seconds;
  }
  EXPECT_EQ(FormatTimeCode(1.5, true, 99), "00:00:01.500000");
}

}  // namespace
}  // namespace kv
