// A save lasts through a power cut: the new file is on the disk before the rename, and the folder
// that holds the rename is flushed after it. The program's own fsync stands in front of the
// system's here, so the test sees what was flushed and when.
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <fstream>
#include <mutex>
#include <sstream>
#include <vector>

#include "engine/storage.h"
#include "fixture.h"

namespace {

struct Flush {
    bool folder;        // the flushed descriptor was a folder
    ino_t inode;        // what it was
    std::string saved;  // what the save file held at that moment
};

std::mutex watchLock;
std::filesystem::path watched;  // the save file, while a test watches
std::vector<Flush> flushes;

std::string slurp(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

}  // namespace

// Every fsync of the program comes here first and goes on to the system's.
extern "C" int fsync(int fd) {
    {
        std::lock_guard<std::mutex> hold(watchLock);
        struct stat st {};
        if (!watched.empty() && ::fstat(fd, &st) == 0) flushes.push_back({S_ISDIR(st.st_mode), st.st_ino, slurp(watched)});
    }
    return static_cast<int>(::syscall(SYS_fsync, fd));
}

namespace {

TEST(StorageSync, TheFolderIsFlushedAfterTheRenameThatReplacesTheFile) {
    const auto folder = enginetest::freshFolder("storage-sync");
    std::ofstream(folder / "save.ini") << "[default]\nlevelUnlocked=3\n";
    {
        std::lock_guard<std::mutex> hold(watchLock);
        watched = folder / "save.ini";
        flushes.clear();
    }
    engine::IniFileStorage ini{folder};
    ini.open("save.ini");
    ini.write("default", "levelUnlocked", 4);
    ini.close();
    std::vector<Flush> seen;
    {
        std::lock_guard<std::mutex> hold(watchLock);
        watched.clear();
        seen = flushes;
    }
    EXPECT_TRUE(ini.lastSaveOk());
    struct stat dir {};
    ASSERT_EQ(::stat(folder.c_str(), &dir), 0);
    const std::string written = "[default]\nlevelUnlocked=4\n";
    ASSERT_EQ(slurp(folder / "save.ini"), written);
    // The temporary file is flushed while the old file still stands...
    ASSERT_FALSE(seen.empty());
    EXPECT_FALSE(seen.front().folder);
    EXPECT_EQ(seen.front().saved, "[default]\nlevelUnlocked=3\n");
    // ...and the folder after the rename has put the new one in its place.
    bool folderAfterRename = false;
    for (const Flush& f : seen) folderAfterRename |= f.folder && f.inode == dir.st_ino && f.saved == written;
    EXPECT_TRUE(folderAfterRename) << "the folder is not flushed after the rename";
    std::filesystem::remove_all(folder);
}

}  // namespace
