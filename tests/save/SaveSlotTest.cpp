// The owners of the save files, end to end: the vehicle, the user-interface manager, the
// collection room and the grass fields load at creation, save at pause and destruction,
// and survive restarts and damage.
#include "save/SaveSlot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>
#include <tuple>

#include "collection/CollectionRoom.h"
#include "platform/storage/AtomicFile.h"
#include "save/SaveDataCollection.h"
#include "save/SaveDataPlayer.h"
#include "save/SaveDataUI.h"
#include "gamesupport/GameFixtures.h"
#include "gamesupport/GameHarness.h"
#include "ui/UIManager.h"
#include "vehicle/Character.h"

namespace platform::testing {
namespace {

// Creates the vehicle and the UI manager in the harness's world and keeps borrowed pointers to
// them. They do not carry over a GameHarness::Restart, so the tests make a new Owners after it.
struct Owners {
  explicit Owners(GameHarness& h) {
    character = &h.MakeWith<Character>("Vehicle");
    ui = &h.MakeWith<UIManager>("UI");
  }
  Character* character;
  UIManager* ui;
};

// A room with pieces 0..count-1, created as a scene load creates it.
CollectionRoom& MakeRoom(GameHarness& h, int count) {
  SceneObject& r = h.world().CreateUnbornObject("Room");
  auto& room = r.Add<CollectionRoom>();
  // The pieces are attached and given their ids before Awaken, so the room finds a complete set of
  // children when it wakes.
  for (int i = 0; i < count; ++i)
    h.world().CreateUnbornObject("Piece" + std::to_string(i), &r).Add<CollectionRoomItem>().id = i;
  h.world().Awaken(r);
  return room;
}

// The field's parent is named "Zone", and the tests below find its save under ZoneGrass0.dat.
GrassDrawer& MakeZoneField(GameHarness& h) {
  FieldSpec layout;
  layout.parent = &h.Make("Zone");
  return MakeField(h, layout);
}

std::string Bytes(const std::filesystem::path& path) { return AtomicFile::Read(path, 1u << 30).Value(); }

// Directory order is unspecified, hence the sort; capitals come first, so ZoneGrass0.dat precedes
// dataUI.dat. Only the last extension counts, which leaves out names such as dataUI.dat.corrupt.
std::vector<std::string> DatFiles(const std::filesystem::path& dir) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir))
    if (e.path().extension() == ".dat") names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(SaveSlot, FirstStartLogsNoSaveAndKeepsDefaults) {
  GameHarness h;
  Owners o(h);
  EXPECT_TRUE(h.log().Contains("There is player no save data!"));
  EXPECT_TRUE(h.log().Contains("There is UI no save data!"));
  EXPECT_EQ(o.character->levelCharacter, 1);
  h.Step();
  EXPECT_EQ(o.ui->countMoney, 0);
}

TEST(SaveSlot, PauseWritesEveryOwnerResumeAndQuitWriteNothing) {
  GameHarness h;
  Owners o(h);
  MakeRoom(h, 2);
  // The cut gives the field a change of its own before the pause.
  MakeZoneField(h).Cutter({0, 0, 0}, 1.5f);
  h.Step();
  h.world().SendPause(true);
  EXPECT_EQ(DatFiles(h.dataDir()),
            (std::vector<std::string>{"ZoneGrass0.dat", "dataCollection.dat", "dataPlayer.dat", "dataUI.dat"}));
  EXPECT_EQ(h.log().Count("Game player data saved!"), 1);
  // With the files gone, anything that resume or quit wrote would show as a new file.
  for (const std::string& name : DatFiles(h.dataDir())) std::filesystem::remove(h.dataDir() / name);
  h.world().SendPause(false);
  h.world().SendQuit();
  EXPECT_TRUE(DatFiles(h.dataDir()).empty()) << "resume and quit write nothing";
}

// Pressing home while a level loads, then the system ending the app: every owner was
// created and loaded, none has had its first frame. What each writes must be what it
// loaded, the balance included (it only joins countMoney on the first frame).
TEST(SaveSlot, AnOwnerStoppedBeforeItsFirstFrameWritesWhatItLoaded) {
  // Both ways of stopping are tried, each with a fresh harness, so that files from the first round
  // cannot make the second pass.
  for (const bool destroyed : {false, true}) {
    SCOPED_TRACE(destroyed ? "destroyed" : "paused");
    GameHarness h;
    const SaveDataPlayer player{4, true};
    // The balance and the six levels all differ, so a value written into the wrong place shows in
    // the comparisons below.
    const SaveDataUI ui{250, 1, 2, 3, 4, 5, 6};
    const SaveDataCollection collection{{1, 2}, {1}, {2}};
    ASSERT_TRUE(SaveFile::Save(h.dataDir() / "dataPlayer.dat", player));
    ASSERT_TRUE(SaveFile::Save(h.dataDir() / "dataUI.dat", ui));
    ASSERT_TRUE(SaveFile::Save(h.dataDir() / "dataCollection.dat", collection));
    // The restart makes the field write its cut state. That file is the reference, and a field
    // that later wrote itself back uncut would differ from it.
    MakeZoneField(h).Cutter({0, 0, 0}, 1.5f);
    h.Restart();
    const std::string grass = Bytes(h.dataDir() / "ZoneGrass0.dat");

    // There must be no Step from here to the stop: the first frame would move the balance into
    // countMoney and hide the case under test.
    Owners o(h);
    MakeRoom(h, 3);
    MakeZoneField(h);
    if (destroyed) {
      h.Restart();
    } else {
      h.world().SendPause(true);
    }

    // Fresh objects are filled from disk, so the checks see what was written and not what the
    // owners hold in memory.
    SaveDataPlayer p;
    SaveDataUI u;
    SaveDataCollection c;
    ASSERT_EQ(SaveFile::Load(h.dataDir() / "dataPlayer.dat", p), SaveFileStatus::Loaded);
    ASSERT_EQ(SaveFile::Load(h.dataDir() / "dataUI.dat", u), SaveFileStatus::Loaded);
    ASSERT_EQ(SaveFile::Load(h.dataDir() / "dataCollection.dat", c), SaveFileStatus::Loaded);
    EXPECT_EQ(std::make_tuple(p.levelCharacter, p.findKey), std::make_tuple(player.levelCharacter, player.findKey));
    EXPECT_EQ(u.totalMoney, 250) << "the loaded balance, not 0";
    EXPECT_EQ(std::vector<int>({u.currentLvlTrimmer, u.currentLvlEngine, u.currentLvlCountBlades,
                                u.currentLvlStrBlades, u.currentLvlSpeedMove, u.currentLvlSizeMower}),
              std::vector<int>({1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(c.addedListItems, collection.addedListItems);
    EXPECT_EQ(c.takedMoneyListItems, collection.takedMoneyListItems);
    EXPECT_EQ(c.newListItems, collection.newListItems);
    // Compared byte for byte, so the field must write exactly what it read, not merely something
    // equivalent.
    EXPECT_EQ(Bytes(h.dataDir() / "ZoneGrass0.dat"), grass);
  }
}

TEST(SaveSlot, BalanceAndLevelsSurviveARestartAndArriveOnTheFirstFrame) {
  GameHarness h;
  {
    // The inner scope ends the use of these pointers before the restart destroys what they point
    // to.
    Owners o(h);
    // The first frame has to pass before AddMoney, so that the balance is already in countMoney.
    h.Step();
    o.ui->AddMoney(250);
    // Six different levels, so that two lines swapped in the file show.
    o.ui->currentLvlTrimmer = 1;
    o.ui->currentLvlEngine = 2;
    o.ui->currentLvlCountBlades = 3;
    o.ui->currentLvlStrBlades = 4;
    o.ui->currentLvlSpeedMove = 5;
    o.ui->currentLvlSizeMower = 6;
    o.character->levelCharacter = 4;
    o.character->findKey = true;
  }
  h.Restart();  // destruction saves
  Owners o(h);
  EXPECT_TRUE(h.log().Contains("Game UI data loaded!"));
  EXPECT_TRUE(h.log().Contains("Game player data loaded!"));
  // Between creation and the first frame the loaded balance waits in tempMoney; Step then brings
  // it into countMoney, which goes from 0 to 250.
  EXPECT_EQ(o.ui->countMoney, 0) << "not at creation";
  EXPECT_EQ(o.ui->tempMoney, 250);
  h.Step();
  EXPECT_EQ(o.ui->countMoney, 250);
  EXPECT_EQ(std::vector<int>({o.ui->currentLvlTrimmer, o.ui->currentLvlEngine, o.ui->currentLvlCountBlades,
                              o.ui->currentLvlStrBlades, o.ui->currentLvlSpeedMove, o.ui->currentLvlSizeMower}),
            std::vector<int>({1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(o.character->levelCharacter, 4);
  EXPECT_TRUE(o.character->findKey);
}

// A balance from the file is outside data: sums with it saturate rather than overflow.
TEST(SaveSlot, AHugeSavedBalanceSaturates) {
  GameHarness h;
  // 2147483647 is the largest 32-bit int, so adding even 1 would overflow.
  ASSERT_TRUE(SaveFile::Save(h.dataDir() / "dataUI.dat", SaveDataUI{2147483647, 0, 0, 0, 0, 0, 0}));
  Owners o(h);
  h.Step();
  EXPECT_EQ(o.ui->countMoney, 2147483647);
  o.ui->AddMoney(1000);
  EXPECT_EQ(o.ui->countMoney, 2147483647);
  // The message holds the true sum, 2147483647 + 1000 = 2147484647. That does not fit an int, so
  // the sum has to be formed in a wider type before it is limited.
  EXPECT_TRUE(h.log().Contains("the balance cannot hold 2147484647"));
}

TEST(SaveSlot, ADamagedFileIsSetAsideWithoutTouchingTheOthers) {
  GameHarness h;
  {
    Owners o(h);
    h.Step();
    o.ui->AddMoney(99);
    o.character->levelCharacter = 7;
  }
  // The owners save as they are destroyed, so the damage must come after this restart or their
  // good file would replace it. The second restart then starts from the damaged file.
  h.Restart();
  // The length is passed because the data starts with a zero byte, where a C string would end: 5
  // escaped bytes and 7 letters make 12.
  ASSERT_TRUE(WriteFileAtomic(h.dataDir() / "dataUI.dat", std::string("\0\1\0\0\0garbage", 12)));
  h.Restart();
  Owners o(h);
  h.Step();
  // 0 and not 99: the UI falls back to its defaults when its file cannot be read.
  EXPECT_EQ(o.ui->countMoney, 0);
  EXPECT_TRUE(h.log().Contains("dataUI.dat is damaged"));
  EXPECT_TRUE(std::filesystem::exists(h.dataDir() / "dataUI.dat.corrupt"));
  EXPECT_EQ(o.character->levelCharacter, 7) << "the vehicle's file is untouched";
}

// Here the file is well formed but holds the vehicle's data, so only a check of what the stream
// contains can reject it.
TEST(SaveSlot, AFileOfAnotherOwnerIsNotTakenForThisOne) {
  GameHarness h;
  {
    Owners o(h);
    o.character->levelCharacter = 5;
  }
  h.Restart();
  // The UI has already saved a file of its own under this name, and without overwrite_existing the
  // copy would fail.
  std::filesystem::copy_file(h.dataDir() / "dataPlayer.dat", h.dataDir() / "dataUI.dat",
                             std::filesystem::copy_options::overwrite_existing);
  h.Restart();
  Owners o(h);
  h.Step();
  // A balance of 0 alone would prove little, since none was earned here; the log line below shows
  // that the file was refused.
  EXPECT_EQ(o.ui->countMoney, 0);
  EXPECT_TRUE(h.log().Contains("dataUI.dat is damaged"));
}

// Reads of the save files fail as the system fails them, until the guard goes.
struct UnreadableSaves {
  explicit UnreadableSaves(int error) {
    AtomicFile::SetOpenFaultHook([error](const std::filesystem::path& path, AtomicFile::Access access) {
      return access == AtomicFile::Access::Read && path.extension() == ".dat" ? error : 0;
    });
  }
  ~UnreadableSaves() { AtomicFile::SetOpenFaultHook(nullptr); }
};

// A file the system refuses for a moment (no permission, an I/O error) is not damaged:
// every owner starts from defaults for the run, but none sets its file aside or writes
// its defaults over it, so the progress is there again once the file can be read.
TEST(SaveSlot, AFileThatCannotBeReadStaysAndIsNotWrittenOver) {
  for (const int error : {EACCES, EIO}) {
    SCOPED_TRACE(std::strerror(error));
    GameHarness h;
    {
      Owners o(h);
      MakeRoom(h, 3);
      CollectionRoom::instance->listCollectionAll[1]->activated = true;
      MakeZoneField(h).Cutter({0, 0, 0}, 1.5f);
      h.Step();
      o.ui->AddMoney(99);
      o.character->levelCharacter = 7;
    }
    h.Restart();
    std::map<std::string, std::string> before;
    for (const std::string& name : DatFiles(h.dataDir())) before[name] = Bytes(h.dataDir() / name);
    ASSERT_EQ(before.size(), 4u);

    {
      UnreadableSaves refused(error);
      h.Restart();
      Owners o(h);
      MakeRoom(h, 3);
      GrassDrawer& field = MakeZoneField(h);
      h.Step();
      EXPECT_EQ(o.ui->countMoney, 0);
      EXPECT_EQ(o.character->levelCharacter, 1);
      EXPECT_EQ(field.number2, 0);
      EXPECT_EQ(h.log().Count("cannot be read: cannot open "), 4);
      EXPECT_TRUE(h.log().Contains(std::strerror(error)));
      // Played on and left: the defaults and the new cuts must not replace the files.
      field.Cutter({2, 0, 2}, 1.5f);
      o.ui->AddMoney(5);
      h.world().SendPause(true);
      h.Restart();
    }
    for (const auto& [name, bytes] : before) EXPECT_EQ(Bytes(h.dataDir() / name), bytes) << name;
    EXPECT_EQ(DatFiles(h.dataDir()).size(), 4u);
    for (const auto& e : std::filesystem::directory_iterator(h.dataDir()))
      EXPECT_EQ(e.path().string().find(".corrupt"), std::string::npos) << e.path();

    // Readable again: everything is back.
    h.Restart();
    Owners o(h);
    MakeRoom(h, 3);
    GrassDrawer& field = MakeZoneField(h);
    h.Step();
    EXPECT_EQ(o.ui->countMoney, 99);
    EXPECT_EQ(o.character->levelCharacter, 7);
    EXPECT_TRUE(CollectionRoom::instance->listCollectionAll[1]->activated);
    EXPECT_GT(field.number2, 0);
  }
}

}  // namespace
}  // namespace platform::testing
