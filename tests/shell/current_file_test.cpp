#include "shell/current_file.h"

#include "shell/transport.h"
#include "support/fake_shell_services.h"
#include "support/fake_text_platform.h"
#include "support/movie_world.h"
#include "support/scripted_dialogs.h"
#include "support/temp_folder.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace kv {
namespace {

using Log = std::vector<std::string>;

// The trash, with what happens while it asks.
struct AskingTrash : FakeShellServices {
  int SendToRecycleBin(const std::string& path, bool confirm, bool silent) override {
    if (while_open) while_open();
    return FakeShellServices::SendToRecycleBin(path, confirm, silent);
  }
  std::function<void()> while_open;
};

struct CurrentFileTest : testing::Test, MovieWorld, CurrentFileHost {
  void CopyToFile(const std::string& source, const std::string& target) override {
    log.push_back("copy " + source + " " + target);
  }
  void DownloadToFile(const std::string& Url, const std::string& Target, Saved done) override {
    log.push_back("fetch " + Url + " " + Target);
    saved = std::move(done);
  }
  void BUtton_Click(int Index) override {
    EXPECT_EQ(Index, Transport::kPause);
    const bool paused = movie.DS_IsPaused();
    log.emplace_back(paused ? "goes on" : "pauses");
    paused ? movie.DS_Play() : movie.DS_Pause();
  }
  void RunMenuCommand(std::string_view key) override { log.emplace_back(key); }
  void PlaylistSetNext(int index) override { log.push_back("next " + std::to_string(index)); }
  void EntryRemoved(int index) override { log.push_back("row " + std::to_string(index)); }

  Log TakeLog() { return std::exchange(log, {}); }

  // Opens `path` and plays it.
  void Play(const std::string& path) {
    factory.media[path] = FakeMedium{};
    movie.DS_OpenFile(path, 0, 0, 0, 0, 0);
    movie.DS_Play();
    settings.CurrentFile = path;
  }

  TempFolder temp;
  FakeTextPlatform text;
  AskingTrash trash;
  ScriptedDialogs dialogs;
  OSTList list{text};
  Log log;
  Saved saved;
  std::unique_ptr<CurrentFile> current = std::make_unique<CurrentFile>(
      *this, CurrentFileParts{movie, list, settings, session, dialogs, pump, trash, text});
};

TEST_F(CurrentFileTest, SaveAsksAndHandsOn) {
  current->SaveCurrentFile();
  EXPECT_EQ(dialogs.LastText(), "Please open a file first!");

  const std::string source = temp.Write("a.mp3", "a");
  settings.CurrentFile = source;
  settings.LastSaveFolder = "/before/";
  dialogs.WillPickFile("");
  current->SaveCurrentFile();
  ASSERT_EQ(dialogs.FileRequests().size(), 1U);
  const FileDialogRequest& request = dialogs.FileRequests()[0];
  EXPECT_EQ(request.folder, "/before/");
  EXPECT_EQ(request.file_name, "a.mp3");
  EXPECT_EQ(request.filter, ".mp3 file|*.mp3");
  EXPECT_TRUE(log.empty());

  // The file itself, by its name, by its name in another case and by a link, is asked for again.
  ASSERT_EQ(symlink(source.c_str(), temp.Path("link.mp3").c_str()), 0);
  for (const char* name : {"a.mp3", "A.MP3", "link.mp3"}) dialogs.WillPickFile(temp.Path(name));
  dialogs.WillPickFile(temp.Path("b.mp3"));
  current->SaveCurrentFile();
  EXPECT_EQ(dialogs.Boxes().size(), 4U);
  EXPECT_EQ(dialogs.LastText(), "You can't save a file to it self!");
  EXPECT_EQ(TakeLog(), (Log{"copy " + source + " " + temp.Path("b.mp3")}));
  EXPECT_EQ(settings.LastSaveFolder, temp.Path());

  const std::string taken = temp.Write("taken.mp3", "old");
  for (const bool overwrite : {false, true}) {
    dialogs.WillPickFile(taken);
    dialogs.WillAnswer(overwrite ? BoxAnswer::kYes : BoxAnswer::kNo);
    current->SaveCurrentFile();
    EXPECT_EQ(dialogs.LastText(), taken + "\nAlready exists!\n\nDo you want to overwrite?");
    EXPECT_EQ(TakeLog().size(), overwrite ? 1U : 0U);
  }

  settings.CurrentFile = temp.Path("gone.mp3");
  dialogs.WillPickFile(temp.Path("b.mp3"));
  current->SaveCurrentFile();
  EXPECT_EQ(dialogs.LastText(), "Cached file, cannot be saved to disk!");

  settings.CurrentFile = temp.Write("list.asx", "");
  session.AsxInfo.entry = "http://a/b";
  current->SaveCurrentFile();
  EXPECT_TRUE(log.empty());
}

TEST_F(CurrentFileTest, AnAddressIsDownloaded) {
  settings.CurrentFile = "http://me:secret@host/radio?a=1";
  dialogs.WillPickFile(temp.Path("radio"));
  current->SaveCurrentFile();
  EXPECT_EQ(TakeLog(), (Log{"fetch http://me:secret@host/radio?a=1 " + temp.Path("radio")}));
  saved(true);
  EXPECT_TRUE(dialogs.Boxes().empty());
  saved(false);
  EXPECT_EQ(dialogs.LastText(), "Error downloading file!");

  settings.CurrentFile = "http://me:secret@host";
  dialogs.WillPickFile("");
  current->SaveCurrentFile();
  EXPECT_EQ(dialogs.FileRequests().back().file_name, "host");
  current.reset();
  saved(false);
  EXPECT_EQ(dialogs.Boxes().size(), 1U);
}

TEST_F(CurrentFileTest, DeletingGoesOnWithTheListOrTheMedium) {
  enum class Medium { kPlaying, kPaused, kStopped };
  const struct {
    const char* what;
    Medium medium;
    std::string file;  // opened
    int index;         // of a list of three
    bool from_list;
    bool refused;
    Log log;
    int index_after;
  } rows[] = {
      {"first", Medium::kPlaying, "1", 1, true, false, {"pauses", "row 1", "next 1", "mPlay"}, 1},
      {"last", Medium::kPlaying, "3", 3, true, false, {"pauses", "row 3", "next 2", "mPlay"}, 2},
      {"paused", Medium::kPaused, "2", 2, true, false, {"row 2", "next 2", "mPlay"}, 2},
      {"stopped", Medium::kStopped, "2", 2, true, false, {"row 2", "next 2"}, 2},
      {"refused", Medium::kPlaying, "2", 2, true, true, {"pauses", "goes on"}, 2},
      {"opened aside, above", Medium::kPlaying, "1", 3, false, false, {"pauses", "row 1"}, 2},
      {"opened aside, not on the list", Medium::kPlaying, "4", 3, false, false, {"pauses"}, 3},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    list.Clear();
    for (const char* name : {"1", "2", "3"}) list.add(temp.Write(name, ""));
    settings.PlaylistIndex = row.index;
    settings.PlayingFromPlaylist = FromBool(row.from_list);
    Play(temp.Write(row.file, ""));
    if (row.medium == Medium::kPaused) movie.DS_Pause();
    if (row.medium == Medium::kStopped) movie.DS_Stop();
    trash.trash_result = row.refused ? 1 : 0;
    bool still = false;
    trash.while_open = [&] { still = !movie.DS_IsRunning() || movie.DS_IsPaused(); };
    current->DeleteCurFile();
    EXPECT_TRUE(still);
    EXPECT_EQ(TakeLog(), row.log);
    EXPECT_EQ(settings.PlaylistIndex, row.index_after);
    EXPECT_TRUE(trash.trashed.back().confirm);
  }
}

TEST_F(CurrentFileTest, DeletingTakesTheRightEntryAndNoOther) {
  const std::string song = temp.Write("song.mp3", "");
  const std::string other = temp.Write("SONG.mp3", "");
  for (const std::string& item : {other, song, song}) list.add(item);
  settings.PlayingFromPlaylist = FromBool(true);
  settings.PlaylistIndex = 3;
  settings.CurrentFile = song;
  current->DeleteCurFile();
  EXPECT_EQ(TakeLog(), (Log{"row 3", "next 2"}));
  settings.CurrentFile = temp.Path("Song.mp3");  // gone already
  current->DeleteCurFile();
  EXPECT_EQ(TakeLog(), (Log{"row 2", "next 1"}));
  EXPECT_EQ(list.Item(1), other);

  for (const char* nothing : {"", "http://a/b"}) {
    settings.CurrentFile = nothing;
    current->DeleteCurFile();
  }
  EXPECT_EQ(trash.trashed.size(), 2U);

  // Another medium was opened, or the program closed, while the question was open.
  Play(temp.Write("a.mp3", ""));
  trash.while_open = [this] { settings.CurrentFile = temp.Path("b.mp3"); };
  current->DeleteCurFile();
  EXPECT_EQ(TakeLog(), (Log{"pauses"}));
  Play(temp.Write("a.mp3", ""));
  trash.while_open = [this] { session.Unloading = true; };
  list.add(settings.CurrentFile);
  current->DeleteCurFile();
  EXPECT_EQ(TakeLog(), (Log{"pauses"}));
}

}  // namespace
}  // namespace kv
