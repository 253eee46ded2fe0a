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

  static void Expect(const std::string& target, bool allowed, bool remote,
                     const std::string& handed_over) {
    const GateVerdict verdict = CheckMedium(target);
    EXPECT_EQ(verdict.allowed, allowed) << target.substr(0, 100);
    EXPECT_EQ(verdict.remote, remote) << target.substr(0, 100);
    EXPECT_EQ(verdict.target, handed_over);
  }
  static void ExpectRefused(const std::string& target) { Expect(target, false, false, ""); }
  static void ExpectLocal(const std::string& target, const std::string& handed_over) {
    Expect(target, true, false, handed_over);
  }
  static void ExpectRemote(const std::string& target, const std::string& handed_over) {
    Expect(target, true, true, handed_over);
  }

  const std::filesystem::path before_ = std::filesystem::current_path();
  const TempFolder folder_;
};

TEST_F(MediaGateTest, FourSchemesPassInAnyLetterCase) {
  ExpectRemote("https://host:8443/Live?Q=%41#T", "https://host:8443/Live?Q=%41#T");
  ExpectRemote("ftp://user:word@host/a b.avi", "ftp://user:word@host/a b.avi");
  ExpectRemote("HTTP://Host/A.MP3", "http://Host/A.MP3");
  ExpectRemote("Mms://HOST", "mms://HOST");
  ExpectRemote("http://host/\xc3\xa9\xff", "http://host/\xc3\xa9\xff");
  for (const char character : {'\0', '\x01', '\n', '\x1f', '\x7f'}) {
    ExpectRefused("http://host/a"s + character + "b");
    ExpectRefused("HTTPS://host/a"s + character);
  }
}

TEST_F(MediaGateTest, NoOtherSchemePasses) {
  const std::string song = folder_.Write("song.mp3", "sound");
  for (const char* scheme : {"file", "fd", "lavf", "edl", "subfile", "memory", "rtsp", "ytdl"}) {
    for (const std::string& rest : {"://"s + song, ":"s + song}) ExpectRefused(scheme + rest);
  }
  for (const char* target :
       {"FILE:///etc/passwd", "Av://lavfi:testsrc", "http:/host/a", "http:host", " http://host/a",
        "xhttp://host", "-", "--script=x", "{http://host/a}", "http//host"}) {
    ExpectRefused(target);
  }
}

TEST_F(MediaGateTest, OnlyRegularFilesPass) {
  const std::string song = folder_.Write("song.mp3", "sound");
  const std::string odd = folder_.Write("\xff odd\n#%41?.mp3", "sound");
  const std::string folder = folder_.MakeFolder("album");
  std::filesystem::create_symlink("song.mp3", folder_.Path("link"));
  std::filesystem::create_symlink("/dev/zero", folder_.Path("device link"));
  std::filesystem::create_symlink("album", folder_.Path("folder link"));
  std::filesystem::create_symlink("loop", folder_.Path("loop"));
  const std::string fifo = folder_.Path("fifo.mp3");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  UnixSocket(folder_.Path("socket.mp3")).Bind();

  for (const std::string& name :
       {song, odd, folder_.Path("link"), folder_.Path("album/../song.mp3")}) {
    ExpectLocal(name, name);
  }
  for (const std::string& name :
       {folder, folder_.Path("folder link"), folder_.Path("device link"), folder_.Path("loop"),
        folder_.Path("missing.mp3"), fifo, folder_.Path("socket.mp3"), song + "/", song + "\0.mp3"s,
        ""s, "/dev/zero"s}) {
    ExpectRefused(name);
  }
}

TEST_F(MediaGateTest, RelativeNamesAreHandedOverAbsolute) {
  folder_.Write("-song.mp3", "sound");
  // A name in the form of a scheme is still a file, and handed over so that it can be nothing else.
  folder_.Write("edl:/song.mp3", "sound");
  for (const char* name : {"-song.mp3", "./-song.mp3", "edl:/../-song.mp3", "edl://song.mp3"}) {
    ExpectLocal(name, folder_.Path(name));
  }
  ExpectRefused("edl:");

  // No working directory, no relative names.
  const std::string gone = folder_.MakeFolder("gone");
  std::filesystem::current_path(gone);
  std::filesystem::remove(gone);
  ExpectRefused("../-song.mp3");
  ExpectLocal(folder_.Path("-song.mp3"), folder_.Path("-song.mp3"));
}

TEST_F(MediaGateTest, LongNames) {
  std::string name = folder_.Path();
  while (name.size() < 3800) name += std::string(99, 'd') + "/";
  std::filesystem::create_directories(name);
  name += std::string(4000 - name.size(), 'f');
  folder_.Write(name.substr(folder_.Path().size()), "sound");
  ExpectLocal(name.substr(folder_.Path().size()), name);
  ExpectRefused(folder_.Path() + std::string(4000, 'f'));
  ExpectRefused(std::string(100000, '/') + "etc/passwd");
}

}  // namespace
}  // namespace kv
