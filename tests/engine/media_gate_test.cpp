#include "engine/media_gate.h"

#include "support/temp_folder.h"

#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <string_view>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace kv {
namespace {

using namespace std::string_literals;

// The working directory belongs to the whole program: it is put back.
class MediaGateTest : public ::testing::Test {
 protected:
  void SetUp() override { std::filesystem::current_path(folder_.Path()); }
  void TearDown() override { std::filesystem::current_path(before_); }

  static void ExpectRefused(const std::string& target) {
    const GateVerdict verdict = CheckMedium(target);
    EXPECT_FALSE(verdict.allowed) << target.substr(0, 100);
    EXPECT_FALSE(verdict.remote);
    EXPECT_EQ(verdict.target, "");
  }

  static void ExpectLocal(const std::string& target, const std::string& handed_over) {
    const GateVerdict verdict = CheckMedium(target);
    EXPECT_TRUE(verdict.allowed) << target.substr(0, 100);
    EXPECT_FALSE(verdict.remote);
    EXPECT_EQ(verdict.target, handed_over);
  }

  static void ExpectRemote(const std::string& target, const std::string& handed_over) {
    const GateVerdict verdict = CheckMedium(target);
    EXPECT_TRUE(verdict.allowed) << target.substr(0, 100);
    EXPECT_TRUE(verdict.remote);
    EXPECT_EQ(verdict.target, handed_over);
  }

  const std::filesystem::path before_ = std::filesystem::current_path();
  const TempFolder folder_;
};

TEST_F(MediaGateTest, FourSchemesPassInAnyLetterCase) {
  ExpectRemote("http://host/a.mp3", "http://host/a.mp3");
  ExpectRemote("https://host:8443/Live?Q=%41#T", "https://host:8443/Live?Q=%41#T");
  ExpectRemote("ftp://user:word@host/a b.avi", "ftp://user:word@host/a b.avi");
  ExpectRemote("mms://host/stream", "mms://host/stream");
  ExpectRemote("HTTP://Host/A.MP3", "http://Host/A.MP3");
  ExpectRemote("Mms://HOST", "mms://HOST");
  ExpectRemote("http://host/\xc3\xa9\xff", "http://host/\xc3\xa9\xff");
  const std::string long_url = "https://host/" + std::string(4000, 'x');
  ExpectRemote(long_url, long_url);
}

TEST_F(MediaGateTest, ControlCharactersInUrlsAreRefused) {
  for (const char character : {'\0', '\x01', '\t', '\n', '\r', '\x1b', '\x1f', '\x7f'}) {
    ExpectRefused("http://host/a"s + character + "b");
    ExpectRefused("HTTPS://host/a"s + character);
  }
}

// Every other scheme that the decoder's library names, and some words of the same form.
constexpr std::string_view kForeignSchemes[] = {
    "appending", "archive", "av",      "avdevice", "bd",    "bdnav",  "bluray",    "bluraynav",
    "br",        "brnav",   "cdda",    "concat",   "data",  "dvb",    "dvd",       "dvdnav",
    "edl",       "fd",      "fdclose", "ffmpeg",   "file",  "gopher", "gophers",   "hex",
    "httpproxy", "ipfs",    "ipns",    "lavf",     "lavfi", "md5",    "memory",    "mf",
    "mmsh",      "mmshttp", "mmst",    "null",     "rist",  "rtmp",   "rtmpe",     "rtmps",
    "rtmpt",     "rtmpte",  "rtmpts",  "rtp",      "rtsp",  "rtsps",  "sftp",      "slice",
    "smb",       "srt",     "srtp",    "tcp",      "tls",   "udp",    "unix",      "ytdl",
    "crypto",    "subfile", "tee",     "pipe",     "async", "cache",  "javascript"};

TEST_F(MediaGateTest, NoOtherSchemePasses) {
  const std::string song = folder_.Write("song.mp3", "sound");
  for (const std::string_view scheme : kForeignSchemes) {
    for (const std::string& rest :
         {"://"s + song, "://song.mp3"s, ":"s + song, ":song.mp3"s, "://0"s, "://"s}) {
      ExpectRefused(std::string(scheme) + rest);
    }
  }
  for (const char* target :
       {"FILE:///etc/passwd", "Av://lavfi:testsrc", "http:/host/a", "http:host", " http://host/a",
        "\thttp://host/a", "xhttp://host", "-", "--script=x", "{http://host/a}", "http//host"}) {
    ExpectRefused(target);
  }
}

TEST_F(MediaGateTest, OnlyRegularFilesPass) {
  const std::string song = folder_.Write("song.mp3", "sound");
  const std::string empty = folder_.Write("empty.mp3", "");
  const std::string odd = folder_.Write("\xff odd\n#%41?.mp3", "sound");
  const std::string folder = folder_.MakeFolder("album");
  std::filesystem::create_symlink("song.mp3", folder_.Path("link"));
  std::filesystem::create_symlink("link", folder_.Path("link to link"));
  std::filesystem::create_symlink("/dev/zero", folder_.Path("device link"));
  std::filesystem::create_symlink("album", folder_.Path("folder link"));
  std::filesystem::create_symlink("nothing", folder_.Path("dangling"));
  std::filesystem::create_symlink("loop", folder_.Path("loop"));
  const std::string fifo = folder_.Path("fifo.mp3");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const std::string socket_name = folder_.Path("socket.mp3");
  const int listener = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  ASSERT_LT(socket_name.size(), sizeof address.sun_path);
  std::memcpy(address.sun_path, socket_name.c_str(), socket_name.size());
  ASSERT_EQ(bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
  close(listener);

  for (const std::string& name :
       {song, empty, odd, folder_.Path("link"), folder_.Path("link to link"),
        folder_.Path("album/../song.mp3")}) {
    ExpectLocal(name, name);
  }
  for (const std::string& name :
       {folder, folder + "/", folder_.Path("folder link"), folder_.Path("device link"),
        folder_.Path("dangling"), folder_.Path("loop"), folder_.Path("missing.mp3"), fifo,
        socket_name, song + "/", song + "/x", song + "\0.mp3"s, "\0"s, ""s, "/"s, "/dev/null"s,
        "/dev/zero"s, "/proc/self/cwd"s}) {
    ExpectRefused(name);
  }
}

TEST_F(MediaGateTest, RelativeNamesAreHandedOverAbsolute) {
  folder_.Write("song.mp3", "sound");
  folder_.Write("-song.mp3", "sound");
  // A name in the form of a scheme is still a file, and handed over so that it can be nothing else.
  folder_.Write("edl:/song.mp3", "sound");
  for (const char* name :
       {"song.mp3", "./song.mp3", "edl:/../song.mp3", "-song.mp3", "edl://song.mp3"}) {
    ExpectLocal(name, folder_.Path(name));
  }
  ExpectRefused("edl:");
  ExpectRefused("../song.mp3");

  // No working directory, no relative names.
  const std::string gone = folder_.MakeFolder("gone");
  std::filesystem::current_path(gone);
  std::filesystem::remove(gone);
  ExpectRefused("../song.mp3");
  ExpectLocal(folder_.Path("song.mp3"), folder_.Path("song.mp3"));
}

TEST_F(MediaGateTest, LongNames) {
  std::string name = folder_.Path();
  while (name.size() < 3800) name += std::string(99, 'd') + "/";
  std::filesystem::create_directories(name);
  name += std::string(4000 - name.size(), 'f');
  folder_.Write(name.substr(folder_.Path().size()), "sound");
  ExpectLocal(name, name);
  ExpectLocal(name.substr(folder_.Path().size()), name);
  name.back() = 'g';
  ExpectRefused(name);
  ExpectRefused(folder_.Path() + std::string(4000, 'f'));
  ExpectRefused("/" + std::string(100000, 'f'));
  ExpectRefused(std::string(100000, '/') + "etc/passwd");
}

}  // namespace
}  // namespace kv
