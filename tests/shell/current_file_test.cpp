#include "shell/current_file.h"

#include "shell/shell_test.h"
#include "shell/transport.h"

#include <unistd.h>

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
  const auto save = [this](const std::string& picked) {
    dialogs.WillPickFile(picked);
    current->SaveCurrentFile();
    return TakeLog();
  };
  current->SaveCurrentFile();
  EXPECT_EQ(dialogs.LastText(), "Please open a file first!");

  const std::string source = temp.Write("a.mp3", "a"), target = temp.Path("b.mp3");
  settings.CurrentFile = source;
  settings.LastSaveFolder = "/before/";
  EXPECT_EQ(save(""), Log{});
  const FileDialogRequest request = dialogs.FileRequests().back();
  EXPECT_EQ(request.folder + request.file_name + request.filter, "/before/a.mp3.mp3 file|*.mp3");

  // The file itself, by its name, by its name in another case and by a link, is asked for again.
  ASSERT_EQ(symlink(source.c_str(), temp.Path("link.mp3").c_str()), 0);
  for (const char* name : {"a.mp3", "A.MP3", "link.mp3"}) dialogs.WillPickFile(temp.Path(name));
  EXPECT_EQ(save(target), (Log{"copy " + source + " " + target}));
  EXPECT_EQ(dialogs.Boxes().size(), 4U);
  EXPECT_EQ(dialogs.LastText(), "You can't save a file to it self!");
  EXPECT_EQ(settings.LastSaveFolder, temp.Path());

  const std::string taken = temp.Write("taken.mp3", "old");
  for (const BoxAnswer answer : {BoxAnswer::kNo, BoxAnswer::kYes}) {
    dialogs.WillAnswer(answer);
    EXPECT_EQ(save(taken).empty(), answer == BoxAnswer::kNo);
    EXPECT_EQ(dialogs.LastText(), taken + "\nAlready exists!\n\nDo you want to overwrite?");
  }
  settings.CurrentFile = temp.Path("gone.mp3");
  EXPECT_EQ(save(target), Log{});
  EXPECT_EQ(dialogs.LastText(), "Cached file, cannot be saved to disk!");

  settings.CurrentFile = temp.Write("list.asx", "");
  session.AsxInfo.entry = "http://a/b";
  current->SaveCurrentFile();  // a stream: nothing is even asked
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
  const auto play = &clsDShowControl::DS_Play, pause = &clsDShowControl::DS_Pause,
             stop = &clsDShowControl::DS_Stop;
  const struct {
    const char* what;
    void (clsDShowControl::*medium)();
    std::string file;  // opened
    int index;         // of a list of three
    bool from_list, refused;
    Log log;
    int index_after;
  } rows[] = {
      {"first", play, "1", 1, true, false, {"pauses", "row 1", "next 1", "mPlay"}, 1},
      {"last", play, "3", 3, true, false, {"pauses", "row 3", "next 2", "mPlay"}, 2},
      {"paused", pause, "2", 2, true, false, {"row 2", "next 2", "mPlay"}, 2},
      {"stopped", stop, "2", 2, true, false, {"row 2", "next 2"}, 2},
      {"refused", play, "2", 2, true, true, {"pauses", "goes on"}, 2},
      {"opened aside, above", play, "1", 3, false, false, {"pauses", "row 1"}, 2},
      {"opened aside, not on the list", play, "4", 3, false, false, {"pauses"}, 3},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    list.Clear();
    for (const char* name : {"1", "2", "3"}) list.add(temp.Write(name, ""));
    settings.PlaylistIndex = row.index;
    settings.PlayingFromPlaylist = FromBool(row.from_list);
    Play(temp.Write(row.file, ""));
    (movie.*row.medium)();
    trash.trash_result = row.refused ? 1 : 0;
    trash.while_open = [&] { EXPECT_FALSE(Playing()); };
    current->DeleteCurFile();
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
  const std::pair<std::string, Log> deletions[] = {
      {song, {"row 3", "next 2"}}, {temp.Path("Song.mp3"), {"row 2", "next 1"}}};  // gone already
  for (const auto& [file, calls] : deletions) {
    settings.CurrentFile = file;
    current->DeleteCurFile();
    EXPECT_EQ(TakeLog(), calls);
  }
  EXPECT_EQ(list.Item(1), other);
  for (const char* nothing : {"", "http://a/b"}) {
    settings.CurrentFile = nothing;
    current->DeleteCurFile();
  }
  EXPECT_EQ(trash.trashed.size(), 2U);

  // Another medium was opened, or the program closed, while the question was open.
  for (const bool closed : {false, true}) {
    Play(temp.Write("a.mp3", ""));
    if (closed) list.add(settings.CurrentFile);
    trash.while_open = [&] {
      if (!closed) settings.CurrentFile = temp.Path("b.mp3");
      session.Unloading = closed;
    };
    current->DeleteCurFile();
    EXPECT_EQ(TakeLog(), (Log{"pauses"})) << closed;
  }
}

}  // namespace
}  // namespace kv
