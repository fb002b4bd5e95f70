// The web layer's side of the page, under node against the WebAssembly build (the page's
// calls stand in as plain functions on Module). Nothing here exists in the desktop build.
#include "platform/web/WebPage.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#include <gtest/gtest.h>

#include <string>

#include "platform/services/NetworkReachability.h"
#include "platform/storage/AtomicFile.h"
#include "platform/storage/DataDirLock.h"
#include "support/SceneHarness.h"

namespace platform::testing {
namespace {

int Persists() { return EM_ASM_INT({ return Module.mowfieldPersists | 0; }); }

// The data directory is a copy in memory: a save is only safe once the page has written
// it to IndexedDB, so every durable change asks for that, and a failed one does not.
TEST(WebPage, EveryDurableWriteAsksThePageToKeepTheDirectory) {
  EM_ASM({
    Module.mowfieldPersists = 0;
    Module.mowfieldPersist = function() { Module.mowfieldPersists++; };
  });
  TempDir dir;
  ASSERT_TRUE(AtomicFile::Write(dir.path() / "dataUI.dat", "first"));
  EXPECT_EQ(Persists(), 1);
  ASSERT_TRUE(AtomicFile::WriteStreamed(dir.path() / "dataUI.dat", [](const AtomicFile::Put& put) { return put("second"); }));
  EXPECT_EQ(Persists(), 2);
  ASSERT_TRUE(AtomicFile::SetAside(dir.path() / "dataUI.dat"));
  EXPECT_EQ(Persists(), 3) << "a file moved aside is a change the next load must see";
  EXPECT_FALSE(AtomicFile::Write(dir.path() / "missing" / "dataUI.dat", "x"));
  EXPECT_EQ(Persists(), 3) << "nothing changed, nothing to keep";
  EM_ASM({ delete Module.mowfieldPersist; });
}

// pre.js takes the page's Web Lock of the directory before main; the tab that did not get
// it must not start (it would overwrite the other tab's saves), and says so.
TEST(WebPage, OnlyTheTabHoldingTheDirectorysLockStarts) {
  struct Case {
    const char* lock;  // Module.mowfieldLock as pre.js leaves it
    bool starts;
  };
  const Case cases[] = {{"held", true}, {"elsewhere", false}, {"unavailable", true}};
  for (const Case& c : cases) {
    EM_ASM({
      Module.mowfieldLock = UTF8ToString($0);
      Module.mowfieldBlocked = 0;
      Module.mowfieldShowBlocked = function() { Module.mowfieldBlocked++; };
    }, c.lock);
    TempDir dir;
    Result<DataDirLock> lock = DataDirLock::Acquire(dir.path());
    EXPECT_EQ(static_cast<bool>(lock), c.starts) << c.lock;
    if (!lock) EXPECT_NE(lock.Error().find("open in another tab"), std::string::npos) << lock.Error();
    EXPECT_EQ(EM_ASM_INT({ return Module.mowfieldBlocked; }), c.starts ? 0 : 1) << c.lock;
  }
  EM_ASM({
    delete Module.mowfieldLock;
    delete Module.mowfieldShowBlocked;
  });
}

// A page lists no network interfaces; the browser's own flag stands in for them.
TEST(WebPage, ReachabilityIsTheBrowsersOnlineFlag) {
  NetworkReachability::SetInterfaceSource({});
  for (bool online : {false, true}) {
    EM_ASM({ globalThis.navigator = { onLine: !!$0 }; }, online);
    EXPECT_EQ(NetworkReachability::IsReachable(), online);
  }
  EM_ASM({ delete globalThis.navigator; });
}

}  // namespace
}  // namespace platform::testing
#endif
