#include "system/shown_text.h"

#include <gtest/gtest.h>
#include <string>

namespace kv {
namespace {

TEST(ShownText, IsOneReadableLine) {
  const struct {
    std::string text;
    std::string shown;
  } rows[] = {{"", ""},
              {"a\r\n\tb\x01\x7F", "a b"},
              {std::string("a\0b", 3), "a b"},
              {"\xE4\xFF", "\uFFFD\uFFFD"},
              {"a\u202Eb\u2066c", "abc"},
              {"\u05D0\u200F\U0001F600", "\u05D0\u200F\U0001F600"},
              {"0123456789a", "0123456..."},
              {"\u00E41234567890", "\u00E4123456..."},
              {"0123456789\u202E\n", "0123456789"},
              {"\x1C \x7F x123456789a", "x123456..."}};
  for (const auto& row : rows) EXPECT_EQ(ShownText(row.text, 10), row.shown) << row.text;
  EXPECT_EQ(ShownText(std::string(1'000'000, 'x'), 5), "xx...");
  EXPECT_EQ(ShownText("abc", 2), "..");
}

TEST(WithoutUserInfo, TakesUserAndPasswordOutOfEveryUrl) {
  const struct {
    const char* text;
    const char* clean;
  } rows[] = {{"http://me:secret@host/x", "http://host/x"},
              {"http://me:p@ss:w@host:80?q=a@b", "http://host:80?q=a@b"},
              {"http://host/a@b", "http://host/a@b"},
              {"http://h/?u=ftp://a:b@c/d x://e@f", "http://h/?u=ftp://c/d x://f"},
              {"me:secret@host", "me:secret@host"},
              {"a://b://c@d", "a://b://d"}};
  for (const auto& row : rows) EXPECT_EQ(WithoutUserInfo(row.text), row.clean) << row.text;
}

}  // namespace
}  // namespace kv
