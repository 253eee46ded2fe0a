#include "engine/media_gate.h"

#include "support/temp_folder.h"
#include "support/unix_socket.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>

namespace kv {
namespace {

using namespace std::string_literals;

// The working directory belongs to the whole program: it is put back.
class MediaGateTest : public ::testing::Test {
 protected:
  void SetUp() override { std::filesystem::current_path(folder_.Path()); }
  void TearDown() override { std::filesystem::current_path(before_); }

  static void ExpectAllowed(const std::string& target, bool remote, const std::string& handed_on) {
    const GateVerdict verdict = CheckMedium(target);
    EXPECT_TRUE(verdict.allowed) << target.substr(0, 100);
    EXPECT_EQ(verdict.remote, remote) << target.substr(0, 100);
    EXPECT_EQ(verdict.target, handed_on);
  }
  static void ExpectRefused(const std::string& target) {
    const GateVerdict verdict = CheckMedium(target);
    EXPECT_FALSE(verdict.allowed || verdict.remote) << target.substr(0, 100);
    EXPECT_EQ(verdict.target, "");
  }

  const std::filesystem::path before_ = std::filesystem::current_path();
  const TempFolder folder_;
  const std::string song_ = folder_.Write("song.mp3", "sound");
};

TEST_F(MediaGateTest, FourSchemesPassInAnyLetterCase) {
  for (const char* url : {"https://host:8443/Live?Q=%41#T", "ftp://user:word@host/a b.avi",
                          "http://host/\xc3\xa9\xff"}) {
    ExpectAllowed(url, true, url);
  }
  ExpectAllowed("HTTP://Host/A.MP3", true, "http://Host/A.MP3");
  ExpectAllowed("Mms://HOST", true, "mms://HOST");
  for (const char character : {'\0', '\x01', '\n', '\x1f', '\x7f'}) {
    ExpectRefused("http://host/a"s + character + "b");
    ExpectRefused("HTTPS://host/a"s + character);
  }
}

TEST_F(MediaGateTest, NoOtherSchemePasses) {
  for (const char* scheme : {"file", "fd", "lavf", "edl", "subfile", "memory", "rtsp", "ytdl"}) {
    for (const char* gap : {"://", ":"}) ExpectRefused(scheme + (gap + song_));
  }
  for (const char* target :
       {"FILE:///etc/passwd", "Av://lavfi:testsrc", "http:/host/a", "http:host", " http://host/a",
        "xhttp://host", "-", "--script=x", "{http://host/a}", "http//host"}) {
    ExpectRefused(target);
  }
}

TEST_F(MediaGateTest, OnlyRegularFilesPass) {
  folder_.MakeFolder("album");
  for (const auto& [to, link] : {std::pair{"song.mp3", "link"},
                                 {"/dev/zero", "device link"},
                                 {"album", "folder link"},
                                 {"loop", "loop"}}) {
    std::filesystem::create_symlink(to, folder_.Path(link));
  }
  ASSERT_EQ(mkfifo(folder_.Path("fifo.mp3").c_str(), 0600), 0);
  UnixSocket(folder_.Path("socket.mp3")).Bind();
  for (const std::string& name : {song_, folder_.Write("\xff odd\n#%41?.mp3", "sound"),
                                  folder_.Path("link"), folder_.Path("album/../song.mp3")}) {
    ExpectAllowed(name, false, name);
  }
  for (const char* name : {"album", "folder link", "device link", "loop", "missing.mp3", "fifo.mp3",
                           "socket.mp3", "song.mp3/"}) {
    ExpectRefused(folder_.Path(name));
  }
  for (const std::string& name : {song_ + "\0.mp3"s, ""s, "/dev/zero"s}) ExpectRefused(name);
}

TEST_F(MediaGateTest, RelativeNamesAreHandedOverAbsolute) {
  folder_.Write("-song.mp3", "sound");
  // A name in the form of a scheme is still a file, and handed over so that it can be nothing else.
  folder_.Write("edl:/song.mp3", "sound");
  for (const char* name : {"-song.mp3", "./-song.mp3", "edl:/../-song.mp3", "edl://song.mp3"}) {
    ExpectAllowed(name, false, folder_.Path(name));
  }
  ExpectRefused("edl:");

  // No working directory, no relative names.
  const std::string gone = folder_.MakeFolder("gone");
  std::filesystem::current_path(gone);
  std::filesystem::remove(gone);
  ExpectRefused("../-song.mp3");
  ExpectAllowed(song_, false, song_);
}

TEST_F(MediaGateTest, LongNames) {
  std::string name = folder_.Path();
  while (name.size() < 3800) name += std::string(99, 'd') + "/";
  name += std::string(4000 - name.size(), 'f');
  const std::string relative = name.substr(folder_.Path().size());
  folder_.Write(relative, "sound");
  ExpectAllowed(relative, false, name);
  ExpectRefused(folder_.Path() + std::string(4000, 'f'));
  ExpectRefused(std::string(100000, '/') + "etc/passwd");
}

}  // namespace
}  // namespace kv
