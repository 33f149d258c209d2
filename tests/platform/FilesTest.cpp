#include "engine/platform/Files.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <iostream>
#include <new>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <fcntl.h>
#include <grp.h>
#include <linux/fs.h>
#include <sched.h>
#include <sys/fsuid.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include "engine/platform/Process.h"
#include "tests/support/FailingAllocations.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/ForkedChild.h"
#include "tests/support/ScopedVariable.h"
#include "tests/support/TemporaryFolder.h"

using VantorEngine::Platform::Files;
using VantorEngine::Platform::Process;
using Outcome = Files::Replacement::Outcome;

TEST(Files, ListsOnlyFilesSortedByName)
{
    Testing::TemporaryFolder folder;
    folder.WriteFile("assets/b.png", "b");
    folder.WriteFile("assets/a.png", "a");
    folder.WriteFile("assets/sub/c.png", "c");

    EXPECT_EQ(Files::ListFiles("assets/"), (std::vector<std::string>{"a.png", "b.png"}));
    EXPECT_EQ(Files::ListFiles("assets"), (std::vector<std::string>{"a.png", "b.png"}));
    EXPECT_TRUE(Files::ListFiles("missing/").empty());
}

TEST(Files, ExistsAndMakeFolder)
{
    Testing::TemporaryFolder folder;
    EXPECT_FALSE(Files::Exists("made"));
    std::string why;
    EXPECT_TRUE(Files::MakeFolder("made", why));
    EXPECT_TRUE(Files::Exists("made"));
    EXPECT_TRUE(Files::IsFolder("made"));
    EXPECT_FALSE(Files::MakeFolder("made", why));
    EXPECT_EQ(why, "File exists");
}

namespace
{
// Every name in the folder, the working folder by default, files and
// folders, sorted.
std::vector<std::string> FolderEntries(const std::string& folder = ".")
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The pid of a process that has ended.
pid_t EndedProcess()
{
    const pid_t child = fork();
    if (child == 0)
        _exit(0);
    waitpid(child, nullptr, 0);
    return child;
}

std::string TemporaryOf(const std::string& name, pid_t maker)
{
    return name + ".tmp-quietmoor-" + std::to_string(maker) + "-a1B2c3";
}

void MakeSocket(const std::string& path)
{
    const int handle = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    path.copy(address.sun_path, sizeof address.sun_path - 1);
    ASSERT_EQ(bind(handle, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    close(handle);
}

// A writer in a process of its own that holds a lock on path, as a save
// under way holds its temporary file, until the object goes.
class LockingWriter
{
public:
    explicit LockingWriter(const std::string& path)
    {
        int ready[2];
        int done[2];
        if (pipe(ready) != 0 || pipe(done) != 0)
            return;
        Child = fork();
        if (Child == 0)
        {
            close(ready[0]);
            close(done[1]);
            const int file = open(path.c_str(), O_RDWR);
            struct flock lock{};
            lock.l_type = F_WRLCK;
            const char locked = fcntl(file, F_OFD_SETLK, &lock) == 0 ? 'y' : 'n';
            (void)!write(ready[1], &locked, 1);
            char end = 0;
            (void)!read(done[0], &end, 1);
            _exit(0);
        }
        close(ready[1]);
        close(done[0]);
        Done = done[1];
        char locked = 0;
        Locked = read(ready[0], &locked, 1) == 1 && locked == 'y';
        close(ready[0]);
    }

    ~LockingWriter()
    {
        close(Done);
        waitpid(Child, nullptr, 0);
    }

    bool Locked = false;

private:
    pid_t Child = -1;
    int Done = -1;
};
}

// Only a temporary file of this program whose maker has ended is a stray:
// names that look like one, and the temporary file of another copy of the
// game saving right now, stay through listings, saves and the sweep.
TEST(Files, OnlyTheTemporaryFilesOfEndedProcessesAreSwept)
{
    Testing::TemporaryFolder folder;
    const std::string stray = TemporaryOf("Window.cfg", EndedProcess());
    const std::vector<std::string> kept = {"Moor.json.tmp-xY34zW", TemporaryOf("Window.cfg", getppid()),
                                           TemporaryOf("fox.json", getpid()), "notes.tmp-backup"};
    for (const std::string& name : kept)
        folder.WriteFile(name, "{");
    folder.WriteFile(stray, "{");
    folder.WriteFile(TemporaryOf("folder", EndedProcess()) + "/inside", "kept");
    std::vector<std::string> all = FolderEntries();

    EXPECT_EQ(Files::ListFiles("."), (std::vector<std::string>{"Moor.json.tmp-xY34zW", "notes.tmp-backup"}))
        << "a temporary file of this program is never listed";
    ASSERT_EQ(Files::ReplaceFile("fox.json", "{}").Result, Outcome::Replaced);
    all.push_back("fox.json");
    std::sort(all.begin(), all.end());
    EXPECT_EQ(FolderEntries(), all) << "listing and saving remove nothing";

    Files::RemoveStrays(".");
    all.erase(std::find(all.begin(), all.end(), stray));
    EXPECT_EQ(FolderEntries(), all);
}

// A maker in another PID namespace has a process id that names no running
// process here: only the lock it holds on its temporary file tells it is
// alive. The same rule without namespaces: the ids name ended processes,
// and a live process holds one of the files.
TEST(Files, ATemporaryFileThatALiveWriterHoldsIsNeverSwept)
{
    Testing::TemporaryFolder folder;
    const std::string held = TemporaryOf("Window.cfg", EndedProcess());
    const std::string stray = TemporaryOf("fox.json", EndedProcess());
    const std::string pipe = TemporaryOf("pipe.cfg", EndedProcess());
    folder.WriteFile(held, "{");
    folder.WriteFile(stray, "{");
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    {
        const LockingWriter writer(held);
        ASSERT_TRUE(writer.Locked);
        Files::RemoveStrays(".");
        EXPECT_EQ(FolderEntries(), (std::vector<std::string>{held, pipe}));
    }
    Files::RemoveStrays(".");
    EXPECT_EQ(FolderEntries(), std::vector<std::string>{pipe})
        << "once its writer has ended it is a stray; what is no regular file never is";
}

TEST(Files, ReplaceFileLeavesOnlyTheNewContents)
{
    struct Case
    {
        std::optional<std::string> Old;
        std::string New;
    };
    const Case cases[] = {{std::nullopt, "first"}, {"a longer old text", "short"}, {"old", ""}, {"", "grown"}};
    for (const Case& c : cases)
    {
        Testing::TemporaryFolder folder;
        if (c.Old)
            folder.WriteFile("fox.json", *c.Old);
        EXPECT_EQ(Files::ReplaceFile("fox.json", c.New).Result, Outcome::Replaced) << c.New;
        EXPECT_EQ(folder.ReadFile("fox.json"), c.New);
        EXPECT_EQ(FolderEntries(), std::vector<std::string>{"fox.json"}) << c.New;
    }
}

TEST(Files, AReplacedFileKeepsItsPermissions)
{
    Testing::TemporaryFolder folder;
    folder.WriteFile("Window.cfg", "old");
    const auto mode = std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                      std::filesystem::perms::group_read;
    std::filesystem::permissions("Window.cfg", mode);
    ASSERT_EQ(Files::ReplaceFile("Window.cfg", "new").Result, Outcome::Replaced);
    EXPECT_EQ(std::filesystem::status("Window.cfg").permissions(), mode);
}

namespace
{
struct Owner
{
    uid_t User;
    gid_t Group;
};

Owner OwnerOf(const std::string& path)
{
    struct stat info{};
    stat(path.c_str(), &info);
    return {info.st_uid, info.st_gid};
}
}

// A replacement's outcome as text, to come back from a child process: its
// number, then why.
std::string Reported(const Files::Replacement& replacement)
{
    return std::to_string(static_cast<int>(replacement.Result)) + " " + replacement.Why;
}

std::string Reported(Outcome result, const std::string& why)
{
    return Reported(Files::Replacement{result, why});
}

// A save keeps the file's owner and group: the superuser saving a user's
// settings (sudo keeping HOME) leaves them the user's. Where a new file
// cannot be given them, as for a user who is no member of the file's group,
// the file is written in place. The saves run in a child, as the user each
// case names.
TEST(Files, AReplacedFileKeepsItsOwnerAndGroup)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "files of other users are made only by the superuser";
    const uid_t nobody = 65534;
    struct Case
    {
        const char* Name;
        Owner File;
        std::optional<uid_t> SavedBy;
        Outcome Result;
        const char* Why;
    };
    const Case cases[] = {
        {"the superuser saves a user's file", {nobody, nobody}, std::nullopt, Outcome::Replaced, ""},
        {"a user saves a file of a group not theirs", {nobody, 0}, nobody, Outcome::WrittenInPlace,
         "a new file could not keep its owner and group: Operation not permitted"},
    };
    for (const Case& c : cases)
    {
        Testing::TemporaryFolder folder;
        folder.WriteFile("save/Window.cfg", "old");
        std::filesystem::permissions(".", std::filesystem::perms::all);
        std::filesystem::permissions("save", std::filesystem::perms::all);
        std::filesystem::permissions("save/Window.cfg", std::filesystem::perms::owner_read |
                                                            std::filesystem::perms::owner_write |
                                                            std::filesystem::perms::group_read |
                                                            std::filesystem::perms::group_write);
        ASSERT_EQ(chown("save/Window.cfg", c.File.User, c.File.Group), 0);
        const std::optional<std::string> report = Testing::RunInForkedChild([&c]() -> std::optional<std::string> {
            if (c.SavedBy && !Testing::BecomeUser(*c.SavedBy, *c.SavedBy))
                return std::nullopt;
            return Reported(Files::ReplaceFile("save/Window.cfg", "new"));
        });
        EXPECT_EQ(report, Reported(c.Result, c.Why)) << c.Name;
        EXPECT_EQ(folder.ReadFile("save/Window.cfg"), "new") << c.Name;
        EXPECT_EQ(OwnerOf("save/Window.cfg").User, c.File.User) << c.Name;
        EXPECT_EQ(OwnerOf("save/Window.cfg").Group, c.File.Group) << c.Name;
        EXPECT_EQ(Files::ListFiles("save"), std::vector<std::string>{"Window.cfg"}) << c.Name;
    }
}

namespace
{
// One entry of an ACL: its kind, the permissions it gives (4 read, 2 write,
// 1 run) and, for a named user or group, its id.
struct AclEntry
{
    std::uint16_t Tag;
    std::uint16_t Permissions;
    std::uint32_t Id;
};

constexpr std::uint16_t Owning = 0x01, NamedUser = 0x02, OwningGroup = 0x04, Mask = 0x10, Others = 0x20;
constexpr std::uint32_t NoId = 0xffffffff;

// An ACL as the system keeps it in a file's extended attributes: a version,
// then its entries in order of kind, all numbers little-endian.
std::string AclAttribute(std::initializer_list<AclEntry> entries)
{
    std::string bytes;
    const auto put = [&bytes](std::uint32_t number, int size) {
        for (int i = 0; i < size; ++i)
            bytes.push_back(static_cast<char>((number >> (8 * i)) & 0xff));
    };
    put(2, 4);
    for (const AclEntry& entry : entries)
    {
        put(entry.Tag, 2);
        put(entry.Permissions, 2);
        put(entry.Id, 4);
    }
    return bytes;
}

// The extended attribute of the file at path; nothing when it has none.
std::optional<std::string> AttributeOf(const std::string& path, const char* name)
{
    std::string value(1024, '\0');
    const ssize_t size = getxattr(path.c_str(), name, value.data(), value.size());
    if (size < 0)
        return std::nullopt;
    return value.substr(0, static_cast<std::size_t>(size));
}

const char* const AccessAcl = "system.posix_acl_access";
const char* const DefaultAcl = "system.posix_acl_default";

// Takes /proc away from this process, in a mount namespace of its own, as a
// container or chroot without it has none. False where it may not.
bool WithoutProc()
{
    return unshare(CLONE_NEWNS) == 0 && mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
           umount2("/proc", MNT_DETACH) == 0;
}
}

// A save never changes who may read or write the file: it keeps the file's
// ACL (shown as the group's bits of its mode, which are the ACL's mask),
// and a file without one gains none from its folder's default ACL; without
// /proc too, where the old file's ACL is read through the file itself.
TEST(Files, AReplacedFileKeepsItsAclAndNoOther)
{
    const std::string userMayWrite = AclAttribute({{Owning, 6, NoId},
                                                   {NamedUser, 6, Testing::ThrowawayUser},
                                                   {OwningGroup, 0, NoId},
                                                   {Mask, 6, NoId},
                                                   {Others, 0, NoId}});
    const std::string folderDefault = AclAttribute({{Owning, 7, NoId},
                                                    {NamedUser, 6, Testing::ThrowawayUser},
                                                    {OwningGroup, 5, NoId},
                                                    {Mask, 7, NoId},
                                                    {Others, 5, NoId}});
    struct Case
    {
        const char* Name;
        std::optional<std::string> FileAcl;
        std::optional<std::string> FolderAcl;
        mode_t Mode;
        bool WithProc;
    };
    const Case cases[] = {
        {"a file with an ACL", userMayWrite, std::nullopt, 0660, true},
        {"a file without one in a folder with a default ACL", std::nullopt, folderDefault, 0640, true},
        {"a file with an ACL, without /proc", userMayWrite, std::nullopt, 0660, false},
    };
    for (const Case& c : cases)
    {
        Testing::TemporaryFolder folder;
        folder.WriteFile("Window.cfg", "old");
        ASSERT_EQ(chmod("Window.cfg", c.Mode), 0);
        if ((c.FileAcl && setxattr("Window.cfg", AccessAcl, c.FileAcl->data(), c.FileAcl->size(), 0) != 0) ||
            (c.FolderAcl && setxattr(".", DefaultAcl, c.FolderAcl->data(), c.FolderAcl->size(), 0) != 0))
        {
            ASSERT_TRUE(errno == EOPNOTSUPP) << strerror(errno);
            GTEST_SKIP() << "the file system of " << folder.Path() << " keeps no ACLs";
        }
        const std::optional<std::string> acl = AttributeOf("Window.cfg", AccessAcl);
        const std::optional<std::string> saved = Testing::RunInForkedChild([&c]() -> std::optional<std::string> {
            if (!c.WithProc && !WithoutProc())
                return std::nullopt;
            return Reported(Files::ReplaceFile("Window.cfg", "new"));
        });
        if (!saved)
        {
            std::cout << "Left out, as this machine does not allow a mount namespace without /proc\n";
            continue;
        }
        ASSERT_EQ(saved, Reported(Outcome::Replaced, "")) << c.Name;
        EXPECT_EQ(folder.ReadFile("Window.cfg"), "new") << c.Name;
        EXPECT_EQ(AttributeOf("Window.cfg", AccessAcl), acl) << c.Name;
        EXPECT_EQ(AttributeOf("Window.cfg", AccessAcl).has_value(), c.FileAcl.has_value()) << c.Name;
        struct stat info{};
        ASSERT_EQ(stat("Window.cfg", &info), 0);
        EXPECT_EQ(info.st_mode & 07777, c.Mode) << c.Name;
    }
}

namespace
{
// How many temporary files WhenTemporaryFileMade should remove as soon as
// they are made, as a sweep of another copy of the game could.
int SweptAsMade = 0;

void SweepAsMade(const std::string& temporary)
{
    if (SweptAsMade > 0 && unlink(temporary.c_str()) == 0)
        --SweptAsMade;
}
}

// A sweep can take a temporary file in the moment between its making and
// its lock. The save then makes another, and gives up, old file whole, only
// after a few were taken so.
TEST(Files, ATemporaryFileTakenBeforeItWasHeldIsMadeAgain)
{
    struct Case
    {
        int Swept;
        Outcome Result;
        const char* Why;
        const char* Contents;
    };
    const Case cases[] = {
        {1, Outcome::Replaced, "", "new"},
        {3, Outcome::Replaced, "", "new"},
        {100, Outcome::Failed, "another process removed each temporary file it made", "old"},
    };
    Files::WhenTemporaryFileMade(SweepAsMade);
    for (const Case& c : cases)
    {
        Testing::TemporaryFolder folder;
        folder.WriteFile("Window.cfg", "old");
        SweptAsMade = c.Swept;
        const Files::Replacement replacement = Files::ReplaceFile("Window.cfg", "new");
        EXPECT_EQ(replacement.Result, c.Result) << c.Swept;
        EXPECT_EQ(replacement.Why, c.Why) << c.Swept;
        EXPECT_EQ(folder.ReadFile("Window.cfg"), c.Contents) << c.Swept;
        EXPECT_EQ(FolderEntries(), std::vector<std::string>{"Window.cfg"}) << c.Swept;
    }
    Files::WhenTemporaryFileMade(nullptr);
}

namespace
{
// Sets or clears flags the system keeps on the file at path (see chattr),
// keeping its others. False where its file system keeps none.
bool ChangeFlags(const std::string& path, int set, int cleared)
{
    const int file = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    int flags = 0;
    bool changed = file >= 0 && ioctl(file, FS_IOC_GETFLAGS, &flags) == 0;
    flags = (flags | set) & ~cleared;
    changed = changed && ioctl(file, FS_IOC_SETFLAGS, &flags) == 0;
    if (file >= 0)
        close(file);
    return changed;
}

// Makes "save/Window.cfg", holding "old", a user's file in the user's
// folder, with the flag set, for the superuser to save.
bool FlaggedUsersFile(int flag)
{
    std::ofstream("save/Window.cfg") << "old";
    return geteuid() == 0 && chown("save", Testing::ThrowawayUser, Testing::ThrowawayGroup) == 0 &&
           chown("save/Window.cfg", Testing::ThrowawayUser, Testing::ThrowawayGroup) == 0 &&
           ChangeFlags("save/Window.cfg", flag, 0);
}
}

// A file that may not be written is left as it was, and the save says the
// true reason. Each case runs in a child, which may become another user or
// mount a file system of its own; a case the machine does not allow is left
// out.
TEST(Files, ARefusedSaveSaysWhy)
{
    struct Case
    {
        const char* Why;
        // Makes "save/Window.cfg", holding "old", and readies the child.
        bool (*Set)();
    };
    const Case cases[] = {
        {"the file is read-only",
         [] {
             std::ofstream("save/Window.cfg") << "old";
             return chmod("save/Window.cfg", 0444) == 0;
         }},
        {"it belongs to another user (root)",
         [] {
             std::ofstream("save/Window.cfg") << "old";
             return geteuid() == 0 && chmod("save/Window.cfg", 0644) == 0 &&
                    Testing::BecomeUser(Testing::ThrowawayUser, Testing::ThrowawayGroup);
         }},
        {"its file system is read-only",
         [] {
             if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
                 mount("tmpfs", "save", "tmpfs", 0, "size=64k") != 0)
                 return false;
             std::ofstream("save/Window.cfg") << "old";
             return mount(nullptr, "save", nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0;
         }},
        {"the file is immutable", [] { return FlaggedUsersFile(FS_IMMUTABLE_FL); }},
        {"the file may only be appended to", [] { return FlaggedUsersFile(FS_APPEND_FL); }},
    };
    for (const Case& c : cases)
    {
        Testing::TemporaryFolder folder;
        std::filesystem::create_directory("save");
        std::filesystem::permissions(".", std::filesystem::perms::all);
        std::filesystem::permissions("save", std::filesystem::perms::all);
        const std::optional<std::string> report = Testing::RunInForkedChild([&c, &folder]() -> std::optional<std::string> {
            if (!c.Set())
                return std::nullopt;
            const std::string replaced = Reported(Files::ReplaceFile("save/Window.cfg", "new"));
            return replaced + (folder.ReadFile("save/Window.cfg") == "old" ? "" : ", and the file changed");
        });
        // A flagged file would outlive its folder.
        ChangeFlags("save/Window.cfg", 0, FS_IMMUTABLE_FL | FS_APPEND_FL);
        if (!report)
        {
            std::cout << "Left out, as this machine does not allow it: " << c.Why << "\n";
            continue;
        }
        EXPECT_EQ(*report, Reported(Outcome::NotWritable, c.Why));
    }
}

TEST(Files, AReplaceThatFailsKeepsTheOldFileAndNoTemporaryOne)
{
    struct Case
    {
        const char* Why;
        std::string Path;
        std::size_t SizeLimit;
    };
    const std::string large(4096, 'n');
    const Case cases[] = {
        {"the disk fills up halfway", "fox.json", 1000},
        {"the folder is missing", "missing/fox.json", 0},
    };
    for (const Case& c : cases)
    {
        Testing::TemporaryFolder folder;
        folder.WriteFile("fox.json", "old fox");
        folder.WriteFile("folder/inside", "kept");
        {
            std::optional<Testing::FileSizeLimit> limit;
            if (c.SizeLimit)
                limit.emplace(c.SizeLimit);
            EXPECT_EQ(Files::ReplaceFile(c.Path, large).Result, Outcome::Failed) << c.Why;
        }
        EXPECT_EQ(folder.ReadFile("fox.json"), "old fox") << c.Why;
        EXPECT_EQ(folder.ReadFile("folder/inside"), "kept") << c.Why;
        EXPECT_EQ(FolderEntries(), (std::vector<std::string>{"folder", "fox.json"})) << c.Why;
    }
}

TEST(Files, AReplaceThroughALinkWritesTheFileItLeadsTo)
{
    Testing::TemporaryFolder folder;
    folder.WriteFile("settings/Window.cfg", "old");
    folder.WriteFile("save/.keep", "");
    // A relative link, read from the link's own folder, then an absolute one.
    std::filesystem::create_symlink("../settings/Window.cfg", "save/Window.cfg");
    std::filesystem::create_symlink(std::filesystem::absolute("save/Window.cfg"), "Window.cfg");

    ASSERT_EQ(Files::ReplaceFile("Window.cfg", "new").Result, Outcome::Replaced);
    EXPECT_TRUE(std::filesystem::is_symlink("Window.cfg"));
    EXPECT_TRUE(std::filesystem::is_symlink("save/Window.cfg"));
    EXPECT_EQ(folder.ReadFile("settings/Window.cfg"), "new");
    EXPECT_EQ(FolderEntries(), (std::vector<std::string>{"Window.cfg", "save", "settings"}));

    // A link to a file not yet made makes it; a loop of links writes nothing.
    std::filesystem::create_symlink("settings/made.cfg", "made.cfg");
    ASSERT_EQ(Files::ReplaceFile("made.cfg", "made").Result, Outcome::Replaced);
    EXPECT_EQ(folder.ReadFile("settings/made.cfg"), "made");
    std::filesystem::create_symlink("loop.cfg", "loop.cfg");
    EXPECT_EQ(Files::ReplaceFile("loop.cfg", "never").Result, Outcome::Failed);
    EXPECT_TRUE(std::filesystem::is_symlink("loop.cfg"));
}

namespace
{
// The inode of the file at path, or 0 when there is none.
ino_t InodeOf(const std::string& path)
{
    struct stat info{};
    return stat(path.c_str(), &info) == 0 ? info.st_ino : 0;
}
}

namespace
{
// The file-system identity of the calling thread, as the kernel judges its
// file work.
struct ThreadIdentity
{
    uid_t User;
    gid_t Group;
    std::vector<gid_t> Groups;

    bool operator==(const ThreadIdentity& other) const
    {
        return User == other.User && Group == other.Group && Groups == other.Groups;
    }
};

ThreadIdentity IdentityNow()
{
    std::vector<gid_t> groups(static_cast<std::size_t>(getgroups(0, nullptr)));
    groups.resize(static_cast<std::size_t>(getgroups(static_cast<int>(groups.size()), groups.data())));
    return {static_cast<uid_t>(setfsuid(static_cast<uid_t>(-1))), static_cast<gid_t>(setfsgid(static_cast<gid_t>(-1))),
            groups};
}

// The mode and owner of the file at path, not following a link.
struct stat EntryOf(const std::string& path)
{
    struct stat info{};
    lstat(path.c_str(), &info);
    return info;
}

// The regular files under folder that the superuser owns or that are
// set-user-id or set-group-id: none may be made in a user's folder.
std::vector<std::string> RootOrSetIdFiles(const std::string& folder)
{
    std::vector<std::string> found;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
    {
        const struct stat info = EntryOf(entry.path().string());
        if (S_ISREG(info.st_mode) && (info.st_uid == 0 || (info.st_mode & (S_ISUID | S_ISGID)) != 0))
            found.push_back(entry.path().string());
    }
    return found;
}

// A home folder of the throwaway user ("home", with "home/Documents"), as
// the profile folder of a superuser's run under sudo keeping HOME, in a
// temporary folder anyone may pass through.
class UsersHome
{
public:
    UsersHome()
        : Profile("USERPROFILE", Folder.Path() + "/home")
    {
        std::filesystem::permissions(".", std::filesystem::perms::all);
        std::filesystem::create_directories("home/Documents");
        for (const char* folder : {"home", "home/Documents"})
            Given = Given && chown(folder, Testing::ThrowawayUser, Testing::ThrowawayGroup) == 0;
    }

    // Makes the folders (parents first) the user's.
    bool MakeUsersFolders(std::initializer_list<const char*> folders) const
    {
        bool made = true;
        for (const char* folder : folders)
            made = made && std::filesystem::create_directories(folder) &&
                   chown(folder, Testing::ThrowawayUser, Testing::ThrowawayGroup) == 0;
        return made;
    }

    // Writes a file of the user's, with the mode.
    bool WriteUsersFile(const std::string& path, const std::string& text, mode_t mode) const
    {
        Folder.WriteFile(path, text);
        return chown(path.c_str(), Testing::ThrowawayUser, Testing::ThrowawayGroup) == 0 &&
               chmod(path.c_str(), mode) == 0;
    }

    Testing::TemporaryFolder Folder;
    Testing::ScopedVariable Profile;
    bool Given = true;
};
}

// The superuser saving in a user's home (sudo keeping HOME) writes, makes
// and follows links there as that user, so the kernel judges: a link of the
// user's to a file or folder of the superuser's leads nowhere the user could
// not write, which stays as it was, link and all, and the reason is the
// user's own run's; the user's own link to the user's own file or folder is
// followed, whoever saves.
TEST(Files, TheSuperuserFollowsALinkInAUsersFolderOnlyWhereTheUserMayWrite)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "files of other users are made only by the superuser";
    const UsersHome home;
    ASSERT_TRUE(home.Given);
    const std::string here = home.Folder.Path();
    const uid_t user = Testing::ThrowawayUser;
    home.Folder.WriteFile("secret.cfg", "the superuser's");
    std::filesystem::permissions("secret.cfg", std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    home.Folder.WriteFile("locked/shared.cfg", "the user's");
    home.Folder.WriteFile("home/Root.cfg", "the superuser's");
    home.Folder.WriteFile("home/settings/Own.cfg", "the user's");
    std::filesystem::create_symlink(here + "/secret.cfg", "home/Secret.cfg");
    std::filesystem::create_symlink(here + "/locked/new.cfg", "home/New.cfg");
    std::filesystem::create_symlink("settings/Own.cfg", "home/Own.cfg");
    std::filesystem::create_symlink(here + "/locked/shared.cfg", "home/Shared.cfg");
    std::filesystem::create_symlink(here + "/locked", "home/Orlmark");
    std::filesystem::create_symlink("settings", "home/Saves");
    std::filesystem::create_directory("home/closed");
    for (const char* users : {"home/settings", "home/settings/Own.cfg", "home/Secret.cfg", "home/New.cfg",
                              "home/Own.cfg", "locked/shared.cfg", "home/Shared.cfg", "home/closed", "home/Orlmark",
                              "home/Saves"})
        ASSERT_EQ(lchown(users, user, Testing::ThrowawayGroup), 0) << users;
    struct Case
    {
        const char* Path;
        std::optional<uid_t> SavedBy;
        Outcome Result;
        std::string Why;
        const char* Target;
        std::optional<std::string> After;
    };
    // The throwaway user has no account: the superuser acts with the
    // unprivileged group, which may not give a new file the user's group.
    const std::string noGroup = "a new file could not keep its owner and group: Operation not permitted";
    const Case cases[] = {
        {"home/Secret.cfg", std::nullopt, Outcome::NotWritable, "it belongs to another user (root)", "secret.cfg",
         "the superuser's"},
        {"home/New.cfg", std::nullopt, Outcome::NotWritable, "Permission denied", "locked/new.cfg", std::nullopt},
        {"home/Root.cfg", std::nullopt, Outcome::NotWritable, "it belongs to another user (root)", "home/Root.cfg",
         "the superuser's"},
        {"home/Own.cfg", std::nullopt, Outcome::WrittenInPlace, noGroup, "home/settings/Own.cfg",
         "saved by the superuser"},
        {"home/Own.cfg", user, Outcome::Replaced, "", "home/settings/Own.cfg", "saved by the user"},
        // The user may write the file but add none beside it.
        {"home/Shared.cfg", std::nullopt, Outcome::WrittenInPlace, "its folder takes no new file", "locked/shared.cfg",
         "saved in place"},
        {"home/Orlmark/Window.cfg", std::nullopt, Outcome::NotWritable, "Permission denied", "locked/Window.cfg",
         std::nullopt},
        {"home/Saves/Own.cfg", std::nullopt, Outcome::WrittenInPlace, noGroup, "home/settings/Own.cfg",
         "saved through a folder link by the superuser"},
        {"home/Saves/Own.cfg", user, Outcome::Replaced, "", "home/settings/Own.cfg",
         "saved through a folder link by the user"},
    };
    for (const Case& c : cases)
    {
        const ino_t inode = InodeOf(c.Target);
        const std::filesystem::path link = std::filesystem::is_symlink(c.Path) ? std::filesystem::read_symlink(c.Path)
                                                                                : std::filesystem::path();
        const std::string contents = c.Result == Outcome::NotWritable ? "written" : c.After.value_or("");
        const std::optional<std::string> report = Testing::RunInForkedChild([&c, &contents]() -> std::optional<std::string> {
            if (c.SavedBy && !Testing::BecomeUser(*c.SavedBy, Testing::ThrowawayGroup))
                return std::nullopt;
            return Reported(Files::ReplaceFile(c.Path, contents));
        });
        EXPECT_EQ(report, Reported(c.Result, c.Why)) << c.Path;
        EXPECT_EQ(std::filesystem::exists(c.Target) ? std::optional(home.Folder.ReadFile(c.Target)) : std::nullopt,
                  c.After)
            << c.Path;
        if (c.Result == Outcome::Replaced)
            EXPECT_EQ(OwnerOf(c.Target).User, user) << c.Path;
        else
            EXPECT_EQ(InodeOf(c.Target), inode) << c.Path;
        EXPECT_EQ(std::filesystem::is_symlink(c.Path) ? std::filesystem::read_symlink(c.Path) : std::filesystem::path(),
                  link)
            << c.Path;
    }
    EXPECT_EQ(Files::ListFiles("home"),
              (std::vector<std::string>{"New.cfg", "Own.cfg", "Root.cfg", "Secret.cfg", "Shared.cfg"}));
    EXPECT_EQ(Files::ListFiles("home/settings"), std::vector<std::string>{"Own.cfg"});
    EXPECT_EQ(Files::ListFiles("locked"), std::vector<std::string>{"shared.cfg"});

    // Nor does it make a folder where the user may not.
    std::filesystem::permissions("home/closed", std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    std::string why;
    EXPECT_FALSE(Files::MakeFolder("home/closed/Orlmark/", why));
    EXPECT_EQ(why, "Permission denied");
    EXPECT_FALSE(std::filesystem::exists("home/closed/Orlmark"));
    EXPECT_FALSE(Files::MakeFolder("home/Orlmark/Quietmoor/", why));
    EXPECT_EQ(why, "Permission denied");
    EXPECT_FALSE(std::filesystem::exists("locked/Quietmoor"));
    EXPECT_TRUE(Files::MakeFolder("home/Saves/Quietmoor/", why));
    EXPECT_EQ(OwnerOf("home/settings/Quietmoor").User, user);
}

namespace
{
// The link that SwapInLink puts in place of the file it names, as the user
// could while a save is under way.
std::string SwappedName;
std::string SwappedTo;

void SwapInLink(const std::string&)
{
    const std::string swap = SwappedName + ".swap";
    if (symlink(SwappedTo.c_str(), swap.c_str()) == 0)
        rename(swap.c_str(), SwappedName.c_str());
}
}

// The superuser saving in a user's home (sudo keeping HOME) is that user to
// the kernel: it makes only what the user could, all of it the user's, with
// the mode the user's mask gives and the group the user's own run would
// give, never a file of the superuser's nor a set-id file; a refusal gives
// the user's own run's reason, and the next save goes through once the cause
// is gone. After every save, however it ended, the thread is the superuser
// again.
TEST(Files, TheSuperuserSavesInAUsersHomeAsThatUser)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "files of other users are made only by the superuser";
    const std::string save = "home/Documents/Orlmark/Quietmoor/Window.cfg";
    const mode_t mask = umask(022);
    struct Step
    {
        // Readies the case, or changes it between saves; false when it could not.
        std::function<bool(const UsersHome&)> Set;
        Outcome Result;
        const char* Why;
    };
    struct Case
    {
        const char* Name;
        std::function<bool(const UsersHome&)> Set;
        std::vector<Step> Saves;
        // The file saved: its contents, mode, group.
        std::optional<std::string> Contents;
        mode_t Mode;
        gid_t Group;
    };
    const auto usersFolders = [](const UsersHome& home) {
        return home.MakeUsersFolders({"home/Documents/Orlmark", "home/Documents/Orlmark/Quietmoor"});
    };
    const auto nothing = [](const UsersHome&) { return true; };
    // The throwaway user has no account: the superuser acts with the
    // unprivileged group alone, which may not give a new file the user's
    // group, so a file of that group is written in place.
    const struct group* unprivileged = getgrnam("nogroup");
    const gid_t nogroup = unprivileged ? unprivileged->gr_gid : 65534;
    const char* const noGroup = "a new file could not keep its owner and group: Operation not permitted";
    const Case cases[] = {
        {"a new file in a user's folder of the superuser's group",
         [&](const UsersHome& home) {
             return usersFolders(home) && chown("home/Documents/Orlmark/Quietmoor", Testing::ThrowawayUser, 0) == 0 &&
                    chmod("home/Documents/Orlmark/Quietmoor", 0775) == 0;
         },
         {{nothing, Outcome::Replaced, ""}}, "saved", 0644, nogroup},
        {"a folder of the superuser's in the user's Documents",
         [](const UsersHome& home) {
             std::filesystem::create_directories("home/Documents/Orlmark/Quietmoor");
             return home.Given;
         },
         {{nothing, Outcome::NotWritable, "Permission denied"}}, std::nullopt, 0, 0},
        {"a read-only file, then made writable",
         [&](const UsersHome& home) { return usersFolders(home) && home.WriteUsersFile(save, "old", 0444); },
         {{nothing, Outcome::NotWritable, "the file is read-only"},
          {[&](const UsersHome&) { return chmod(save.c_str(), 0640) == 0; }, Outcome::WrittenInPlace, noGroup}},
         "saved", 0640, Testing::ThrowawayGroup},
        // Its ACL lets another user write it: the file saved must not gain it.
        {"a link to a set-user-id file of the superuser's swapped in mid-save",
         [&](const UsersHome& home) {
             home.Folder.WriteFile("secret", "the superuser's");
             const std::string acl = AclAttribute(
                 {{Owning, 7, NoId}, {NamedUser, 7, 4243}, {OwningGroup, 5, NoId}, {Mask, 7, NoId}, {Others, 5, NoId}});
             SwappedName = save;
             SwappedTo = home.Folder.Path() + "/secret";
             Files::WhenTemporaryFileMade(SwapInLink);
             return setxattr("secret", AccessAcl, acl.data(), acl.size(), 0) == 0 && chmod("secret", 04755) == 0 &&
                    usersFolders(home) && home.WriteUsersFile(save, "old", 0600) &&
                    chown(save.c_str(), Testing::ThrowawayUser, nogroup) == 0;
         },
         {{nothing, Outcome::Replaced, ""}}, "saved", 0600, nogroup},
    };
    for (const Case& c : cases)
    {
        const UsersHome home;
        ASSERT_TRUE(c.Set(home)) << c.Name;
        const ThreadIdentity before = IdentityNow();
        for (const Step& step : c.Saves)
        {
            ASSERT_TRUE(step.Set(home)) << c.Name;
            const Files::Replacement saved = Files::ReplaceFile(save, "saved");
            EXPECT_EQ(Reported(saved), Reported(step.Result, step.Why)) << c.Name;
            EXPECT_TRUE(IdentityNow() == before) << c.Name << ": the thread is not the superuser again";
        }
        Files::WhenTemporaryFileMade(nullptr);
        const struct stat file = EntryOf(save);
        EXPECT_EQ(std::filesystem::exists(save) ? std::optional(home.Folder.ReadFile(save)) : std::nullopt, c.Contents)
            << c.Name;
        if (c.Contents)
        {
            EXPECT_TRUE(S_ISREG(file.st_mode)) << c.Name;
            EXPECT_EQ(file.st_mode & 07777, c.Mode) << c.Name;
            EXPECT_EQ(file.st_uid, Testing::ThrowawayUser) << c.Name;
            EXPECT_EQ(file.st_gid, c.Group) << c.Name;
            EXPECT_EQ(AttributeOf(save, AccessAcl), std::nullopt) << c.Name;
        }
        EXPECT_EQ(RootOrSetIdFiles("home"), std::vector<std::string>()) << c.Name;
        if (std::filesystem::exists("secret"))
        {
            EXPECT_EQ(home.Folder.ReadFile("secret"), "the superuser's") << c.Name;
            EXPECT_EQ(EntryOf("secret").st_mode & 07777, 04755u) << c.Name;
        }
    }
    umask(mask);
}

// Whatever way the work ends, even by an exception from inside it, the
// thread is the superuser again, with its own groups.
TEST(Files, TheSuperuserIsItselfAgainAfterEveryWorkAsAUser)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "only the superuser works as another user";
    const UsersHome home;
    ASSERT_TRUE(home.Given && home.MakeUsersFolders({"home/Documents/Orlmark"}));
    const ThreadIdentity before = IdentityNow();
    std::string why;
    const std::function<void()> works[] = {
        [] { Files::ReplaceFile("home/Documents/Window.cfg", "saved"); },
        [] { Files::ReplaceFile("home/missing/Window.cfg", "never"); },
        [] { Files::WriteInPlace("home/Documents/Window.cfg", "saved"); },
        [] { Files::ReadFile("home/Documents/Window.cfg", 100); },
        [] { Files::ListFiles("home/Documents"); },
        [] { Files::RemoveStrays("home/Documents"); },
        [&why] { Files::MakeFolder("home/Documents/Orlmark", why); },
        [] { Files::Exists("home/Documents/Window.cfg"); },
        [] {
            Files::WhenTemporaryFileMade([](const std::string&) { throw std::runtime_error("thrown mid-save"); });
            EXPECT_THROW(Files::ReplaceFile("home/Documents/Window.cfg", "never"), std::runtime_error);
            Files::WhenTemporaryFileMade(nullptr);
        },
    };
    for (std::size_t work = 0; work < std::size(works); ++work)
    {
        works[work]();
        EXPECT_TRUE(IdentityNow() == before) << "work " << work;
    }
    EXPECT_EQ(OwnerOf("home/Documents/Window.cfg").User, Testing::ThrowawayUser);
}

// In a user's shared sticky folder (mode 1777) the kernel guards the links
// of others where fs.protected_symlinks is set: another user's link there
// leads the superuser's save, made as the folder's user, nowhere.
TEST(Files, AnotherUsersLinkInAUsersStickyFolderIsNotFollowed)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "files of other users are made only by the superuser";
    std::ifstream setting("/proc/sys/fs/protected_symlinks");
    int guarded = 0;
    if (!(setting >> guarded) || guarded == 0)
        GTEST_SKIP() << "fs.protected_symlinks is off on this machine, so the kernel follows every link; "
                        "it is a setting of the whole machine, not of a namespace";
    const UsersHome home;
    ASSERT_TRUE(home.Given && home.MakeUsersFolders({"home/Documents/Orlmark", "home/Documents/Orlmark/Quietmoor"}));
    ASSERT_EQ(chmod("home/Documents/Orlmark/Quietmoor", 01777), 0);
    ASSERT_TRUE(home.WriteUsersFile("home/notes.txt", "the user's", 0644));
    std::filesystem::create_symlink(home.Folder.Path() + "/home/notes.txt", "home/Documents/Orlmark/Quietmoor/Window.cfg");
    ASSERT_EQ(lchown("home/Documents/Orlmark/Quietmoor/Window.cfg", Testing::ThrowawayUser + 1, Testing::ThrowawayGroup + 1),
              0);
    EXPECT_EQ(Reported(Files::ReplaceFile("home/Documents/Orlmark/Quietmoor/Window.cfg", "saved")),
              Reported(Outcome::NotWritable, "Permission denied"));
    EXPECT_EQ(home.Folder.ReadFile("home/notes.txt"), "the user's");
}

TEST(Files, AReadOnlyFileIsNotWritten)
{
    Testing::TemporaryFolder folder;
    folder.WriteFile("Window.cfg", "old");
    std::filesystem::permissions("Window.cfg", std::filesystem::perms::owner_read | std::filesystem::perms::group_read);
    EXPECT_EQ(Files::ReplaceFile("Window.cfg", "new").Result, Outcome::NotWritable);
    EXPECT_EQ(folder.ReadFile("Window.cfg"), "old");
    EXPECT_EQ(FolderEntries(), std::vector<std::string>{"Window.cfg"});
}

// Where no new file can take the old one's name, or should not, the old
// file is overwritten where it lies: a folder closed to new files, and a
// file with other hard links, whose other names would keep the old text.
TEST(Files, WhereNoNewFileCanTakeItsPlaceTheFileIsWrittenInPlace)
{
    {
        Testing::TemporaryFolder folder;
        folder.WriteFile("save/Window.cfg", "a much longer old text");
        std::filesystem::permissions("save", std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
        const Files::Replacement replacement = Files::ReplaceFile("save/Window.cfg", "new");
        std::filesystem::permissions("save", std::filesystem::perms::owner_all);
        EXPECT_EQ(replacement.Result, Outcome::WrittenInPlace);
        EXPECT_EQ(replacement.Why, "its folder takes no new file");
        EXPECT_EQ(folder.ReadFile("save/Window.cfg"), "new");
        EXPECT_EQ(Files::ListFiles("save"), std::vector<std::string>{"Window.cfg"});
    }
    {
        Testing::TemporaryFolder folder;
        folder.WriteFile("Window.cfg", "old");
        std::filesystem::create_hard_link("Window.cfg", "Backup.cfg");
        const Files::Replacement replacement = Files::ReplaceFile("Window.cfg", "new");
        EXPECT_EQ(replacement.Result, Outcome::WrittenInPlace);
        EXPECT_EQ(folder.ReadFile("Backup.cfg"), "new");
        EXPECT_EQ(std::filesystem::hard_link_count("Window.cfg"), 2u);
    }
}

// Under a file-size limit the system ends a program that writes past it
// with SIGXFSZ unless the signal is ignored. The replace runs in a child,
// so the test sees the status a player's shell would.
TEST(Files, ASizeLimitFailsTheReplaceInsteadOfEndingTheProgram)
{
    // Once through a temporary file, once in place.
    for (const bool hardLinked : {false, true})
    {
        Testing::TemporaryFolder folder;
        folder.WriteFile("Window.cfg", "old");
        std::vector<std::string> entries = {"Window.cfg"};
        if (hardLinked)
        {
            std::filesystem::create_hard_link("Window.cfg", "Linked.cfg");
            entries.insert(entries.begin(), "Linked.cfg");
        }
        const pid_t child = fork();
        if (child == 0)
        {
            Process::IgnoreWriteFailureSignals();
            const rlimit limit{100, 100};
            setrlimit(RLIMIT_FSIZE, &limit);
            const bool failed = Files::ReplaceFile("Window.cfg", std::string(4096, 'n')).Result == Outcome::Failed;
            _exit(failed ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status)) << hardLinked << ": ended by signal " << WTERMSIG(status);
        EXPECT_EQ(WEXITSTATUS(status), 0) << hardLinked;
        EXPECT_EQ(folder.ReadFile("Window.cfg"), "old") << hardLinked;
        EXPECT_EQ(FolderEntries(), entries) << hardLinked;
    }
}

// Only a regular file is replaced. A pipe, a socket or a folder, named or
// reached through a link, is not written at all, and nothing is made
// beside it: a rename would put a file in its place.
TEST(Files, WhatIsNoRegularFileIsNeverReplaced)
{
    struct Case
    {
        const char* Why;
        void (*Make)();
        std::filesystem::file_type Type;
    };
    const Case cases[] = {
        {"not a regular file but a pipe", [] { ASSERT_EQ(mkfifo("target", 0600), 0); },
         std::filesystem::file_type::fifo},
        {"not a regular file but a socket", [] { MakeSocket("target"); }, std::filesystem::file_type::socket},
        {"not a regular file but a folder", [] { std::filesystem::create_directory("target"); },
         std::filesystem::file_type::directory},
    };
    for (const Case& c : cases)
    {
        for (const char* path : {"target", "Window.cfg"})
        {
            Testing::TemporaryFolder folder;
            c.Make();
            std::filesystem::create_symlink("target", "Window.cfg");
            const Files::Replacement replacement = Files::ReplaceFile(path, "new");
            EXPECT_EQ(replacement.Result, Outcome::NotWritable) << c.Why << " " << path;
            EXPECT_EQ(replacement.Why, c.Why) << path;
            EXPECT_EQ(std::filesystem::symlink_status("target").type(), c.Type) << c.Why << " " << path;
            EXPECT_EQ(FolderEntries(), (std::vector<std::string>{"Window.cfg", "target"})) << c.Why << " " << path;
        }
    }
}

// A link to a character device (settings sent to the null device) writes
// to the device and leaves it one. The device is the test's own node, so a
// fault here could never replace the machine's.
TEST(Files, ALinkToADeviceWritesTheDeviceAndLeavesItADevice)
{
    Testing::TemporaryFolder folder;
    if (mknod("null", S_IFCHR | 0666, makedev(1, 3)) != 0)
        GTEST_SKIP() << "making a device node needs the superuser";
    std::filesystem::create_symlink("null", "Window.cfg");
    const Files::Replacement replacement = Files::ReplaceFile("Window.cfg", "new");
    EXPECT_EQ(replacement.Result, Outcome::WrittenInPlace);
    EXPECT_EQ(replacement.Why, "it is a character device");
    EXPECT_TRUE(std::filesystem::is_character_file("null"));
    EXPECT_TRUE(std::filesystem::is_symlink("Window.cfg"));
    EXPECT_EQ(FolderEntries(), (std::vector<std::string>{"Window.cfg", "null"}));
}

// The in-place write trusts nothing looked at before it opened the path:
// what took the file's place since is written only when it is a regular
// file. A pipe would block the save for ever.
TEST(Files, AnInPlaceWriteWritesOnlyARegularFileItOpened)
{
    struct Case
    {
        const char* Name;
        void (*Make)();
        Outcome Result;
        const char* Why;
    };
    const Case cases[] = {
        {"a pipe", [] { ASSERT_EQ(mkfifo("Window.cfg", 0600), 0); }, Outcome::NotWritable,
         "not a regular file but a pipe"},
        {"a socket", [] { MakeSocket("Window.cfg"); }, Outcome::NotWritable, "not a regular file but a socket"},
        {"a link", [] { std::filesystem::create_symlink("other.cfg", "Window.cfg"); }, Outcome::Failed,
         "Too many levels of symbolic links"},
        {"a file", [] { std::ofstream("Window.cfg") << "old"; }, Outcome::WrittenInPlace, ""},
    };
    for (const Case& c : cases)
    {
        Testing::TemporaryFolder folder;
        folder.WriteFile("other.cfg", "other");
        c.Make();
        const Files::Replacement replacement = Files::WriteInPlace("Window.cfg", "new");
        EXPECT_EQ(replacement.Result, c.Result) << c.Name;
        EXPECT_EQ(replacement.Why, c.Why) << c.Name;
        EXPECT_EQ(folder.ReadFile("other.cfg"), "other") << c.Name;
    }
}

// A size limit below the old file's size lets the space be reserved, then
// stops the write at the limit, and the putting back of the old bytes at the
// same place: the file is as it was, and the save says it failed, not that
// it damaged the file.
TEST(Files, AnInPlaceWriteStoppedBeforeItChangedAnythingFailed)
{
    Testing::TemporaryFolder folder;
    const std::string old(4096, 'o');
    folder.WriteFile("Window.cfg", old);
    std::filesystem::create_hard_link("Window.cfg", "Linked.cfg");
    Files::Replacement replacement;
    {
        const Testing::FileSizeLimit limit(1000);
        replacement = Files::ReplaceFile("Window.cfg", std::string(2000, 'n'));
    }
    EXPECT_EQ(replacement.Result, Outcome::Failed);
    EXPECT_EQ(replacement.Why, "File too large");
    EXPECT_EQ(folder.ReadFile("Window.cfg"), old);
}

// On a full disk a file written in place keeps its old contents: its space
// is reserved before a byte is overwritten. The disk is a small tmpfs
// mounted in a child's own mount namespace, which goes with the child.
TEST(Files, AFullDiskKeepsTheOldContentsOfAFileWrittenInPlace)
{
    Testing::TemporaryFolder folder;
    std::filesystem::create_directory("disk");
    const std::string old(30000, 'o');
    const pid_t child = fork();
    if (child == 0)
    {
        if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            mount("tmpfs", "disk", "tmpfs", 0, "size=64k") != 0)
            _exit(2);
        std::ofstream("disk/Window.cfg", std::ios::binary) << old;
        // A second name makes the save write in place.
        std::filesystem::create_hard_link("disk/Window.cfg", "disk/Linked.cfg");
        std::ofstream filler("disk/filler", std::ios::binary);
        while (filler << std::string(4096, 'f') << std::flush)
        {
        }
        const bool kept = Files::ReplaceFile("disk/Window.cfg", std::string(36864, 'n')).Result == Outcome::Failed &&
                          folder.ReadFile("disk/Window.cfg") == old;
        _exit(kept ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 2)
        GTEST_SKIP() << "mounting a tmpfs is not permitted here";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the old contents were lost, or the save said it wrote";
}

TEST(Files, ReadFileReadsOnlyWholeRegularFilesWithoutWaiting)
{
    Testing::TemporaryFolder folder;
    folder.WriteFile("Window.cfg", "Quietmoor\n");
    folder.WriteFile("large.cfg", std::string(4097, 'x'));
    ASSERT_EQ(mkfifo("pipe.cfg", 0600), 0);
    MakeSocket("socket.cfg");
    using Reading = Files::Reading;
    struct Case
    {
        const char* Path;
        Reading::Outcome Result;
        const char* Contents;
        const char* Why;
    };
    const Case cases[] = {
        {"Window.cfg", Reading::Outcome::Read, "Quietmoor\n", ""},
        {"missing.cfg", Reading::Outcome::Missing, "", "No such file or directory"},
        {"large.cfg", Reading::Outcome::Refused, "", "larger than 4096 bytes"},
        {"pipe.cfg", Reading::Outcome::Refused, "", "not a regular file but a pipe"},
        {"socket.cfg", Reading::Outcome::Refused, "", "not a regular file but a socket"},
        {"/dev/zero", Reading::Outcome::Refused, "", "not a regular file but a character device"},
        {".", Reading::Outcome::Refused, "", "not a regular file but a folder"},
    };
    for (const Case& c : cases)
    {
        const Reading reading = Files::ReadFile(c.Path, 4096);
        EXPECT_EQ(reading.Result, c.Result) << c.Path;
        EXPECT_EQ(reading.Contents, c.Contents) << c.Path;
        EXPECT_EQ(reading.Why, c.Why) << c.Path;
    }
}

TEST(Files, UserProfileFallsBackToHome)
{
    const Testing::ScopedVariable home("HOME", "/home/fox");
    {
        const Testing::ScopedVariable profile("USERPROFILE", std::nullopt);
        EXPECT_EQ(Files::UserProfile(), "/home/fox");
    }
    const Testing::ScopedVariable profile("USERPROFILE", "/profiles/fox");
    EXPECT_EQ(Files::UserProfile(), "/profiles/fox");
}

TEST(Process, RunsAChildWithoutAShell)
{
    EXPECT_TRUE(Process::RunAndWait("/bin/true", {}));
    // The argument reaches the child as one word: no shell splits or expands it.
    Testing::TemporaryFolder folder;
    EXPECT_TRUE(Process::RunAndWait("/usr/bin/touch", {"a file; rm -rf x"}));
    EXPECT_TRUE(Files::Exists("a file; rm -rf x"));
    EXPECT_FALSE(Process::RunAndWait("./no-such-program", {}));
}

namespace
{
// Makes the file at path a user's, with the mode (set after the owner,
// whose change clears set-id bits) and the extended attribute "user.note".
// False where the file system keeps no such attribute.
bool UsersFileWithNote(const std::string& path, uid_t user, gid_t group, mode_t mode)
{
    const std::string note = "kept";
    return chown(path.c_str(), user, group) == 0 && chmod(path.c_str(), mode) == 0 &&
           setxattr(path.c_str(), "user.note", note.data(), note.size(), 0) == 0;
}
}

// A save keeps the file's whole mode, set-user-id and set-group-id bits
// too, which a write by anyone but the superuser clears, and its extended
// attributes; a set-id bit the system does not let the saver set is left,
// as the saver's own write in place loses it. The user's own saves run in a
// child as the user; the superuser's in the user's folder act as the user.
TEST(Files, ASaveKeepsTheSetIdBitsAndExtendedAttributesTheSaverMaySet)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "files of other users are made only by the superuser";
    const uid_t user = Testing::ThrowawayUser;
    const gid_t group = Testing::ThrowawayGroup;
    struct Case
    {
        const char* Name;
        bool ByTheUser;
        bool HardLinked;
        gid_t FileGroup;
        mode_t Mode;
        Outcome Result;
        mode_t Kept;
    };
    const Case cases[] = {
        {"set-user-id, saved by the user", true, false, group, 04755, Outcome::Replaced, 04755},
        {"set-group-id, saved by the user", true, false, group, 02750, Outcome::Replaced, 02750},
        // The throwaway user has no account: the superuser acts with the
        // unprivileged group alone, not the file's, so it writes in place
        // and may not set the set-group-id bit again.
        {"both, saved by the superuser in the user's folder", false, false, group, 06755, Outcome::WrittenInPlace,
         04755},
        {"both, written in place by the user", true, true, group, 06755, Outcome::WrittenInPlace, 06755},
        // Not the user's group: no new file may have it, and the user may
        // not set its set-group-id bit again after writing in place.
        {"set-group-id of a group not the user's", false, false, 0, 02775, Outcome::WrittenInPlace, 0775},
    };
    for (const Case& c : cases)
    {
        Testing::TemporaryFolder folder;
        std::filesystem::permissions(".", std::filesystem::perms::all);
        folder.WriteFile("save/Window.cfg", "old");
        ASSERT_EQ(chown("save", user, group), 0);
        if (c.HardLinked)
            std::filesystem::create_hard_link("save/Window.cfg", "save/Linked.cfg");
        if (!UsersFileWithNote("save/Window.cfg", user, c.FileGroup, c.Mode))
            GTEST_SKIP() << "the file system of " << folder.Path() << " keeps no user attributes";
        const std::optional<std::string> report = Testing::RunInForkedChild([&c]() -> std::optional<std::string> {
            if (c.ByTheUser && !Testing::BecomeUser(Testing::ThrowawayUser, Testing::ThrowawayGroup))
                return std::nullopt;
            return std::to_string(static_cast<int>(Files::ReplaceFile("save/Window.cfg", "new").Result));
        });
        EXPECT_EQ(report, std::to_string(static_cast<int>(c.Result))) << c.Name;
        EXPECT_EQ(folder.ReadFile("save/Window.cfg"), "new") << c.Name;
        EXPECT_EQ(EntryOf("save/Window.cfg").st_mode & 07777, c.Kept) << c.Name;
        EXPECT_EQ(AttributeOf("save/Window.cfg", "user.note"), "kept") << c.Name;
        EXPECT_EQ(OwnerOf("save/Window.cfg").User, user) << c.Name;
    }
}

namespace
{
// The system's group with no rights, which the superuser acts with for a
// user without an account.
gid_t UnprivilegedGroup()
{
    const struct group* unprivileged = getgrnam("nogroup");
    return unprivileged ? unprivileged->gr_gid : 65534;
}

// The names of the extended attributes of the file at path, sorted.
std::vector<std::string> AttributeNames(const std::string& path)
{
    std::string names(4096, '\0');
    const ssize_t size = listxattr(path.c_str(), names.data(), names.size());
    std::vector<std::string> found;
    for (std::size_t start = 0; size > 0 && start < static_cast<std::size_t>(size); start = names.find('\0', start) + 1)
        found.push_back(names.c_str() + start);
    std::sort(found.begin(), found.end());
    return found;
}
}

// The superuser's save for a user keeps what the user's own save keeps and
// no more: neither a trusted attribute nor a file capability, which only
// the superuser may set. Both save a file the user may replace.
TEST(Files, TheSuperusersSaveForAUserKeepsWhatTheUsersOwnKeeps)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "files of other users are made only by the superuser";
    // A file capability of version 2 permitting one capability.
    const unsigned char capability[20] = {0, 0, 0, 2, 0, 4};
    std::vector<std::string> kept[2];
    for (const bool byTheUser : {true, false})
    {
        Testing::TemporaryFolder folder;
        std::filesystem::permissions(".", std::filesystem::perms::all);
        folder.WriteFile("save/Window.cfg", "old");
        const std::string note = "kept";
        for (const char* usersOwn : {"save", "save/Window.cfg"})
            ASSERT_EQ(chown(usersOwn, Testing::ThrowawayUser, UnprivilegedGroup()), 0) << usersOwn;
        if (setxattr("save/Window.cfg", "user.note", note.data(), note.size(), 0) != 0 ||
            setxattr("save/Window.cfg", "trusted.note", note.data(), note.size(), 0) != 0 ||
            setxattr("save/Window.cfg", "security.capability", capability, sizeof capability, 0) != 0)
            GTEST_SKIP() << "the file system of " << folder.Path() << " keeps no such attributes";
        const std::optional<std::string> report = Testing::RunInForkedChild([byTheUser]() -> std::optional<std::string> {
            if (byTheUser && !Testing::BecomeUser(Testing::ThrowawayUser, UnprivilegedGroup()))
                return std::nullopt;
            return Reported(Files::ReplaceFile("save/Window.cfg", "new"));
        });
        EXPECT_EQ(report, Reported(Outcome::Replaced, "")) << byTheUser;
        kept[byTheUser] = AttributeNames("save/Window.cfg");
    }
    EXPECT_EQ(kept[true], std::vector<std::string>{"user.note"});
    EXPECT_EQ(kept[false], kept[true]);
}

// A user without an account acts with the system's unprivileged group
// alone: a folder of such a user's whose group is a privileged one lends
// nothing of that group's rights, and the refusal names whom it acted as.
TEST(Files, AUserWithoutAnAccountActsWithNoGroupOfItsFolder)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "files of other users are made only by the superuser";
    const struct group* shadow = getgrnam("shadow");
    const gid_t privileged = shadow ? shadow->gr_gid : 42;
    const uid_t stranger = Testing::ThrowawayUser + 1313;
    Testing::TemporaryFolder folder;
    std::filesystem::permissions(".", std::filesystem::perms::all);
    folder.WriteFile("secret", "the group's");
    std::filesystem::create_directory("zero");
    std::filesystem::create_symlink(folder.Path() + "/secret", "zero/Window.cfg");
    ASSERT_TRUE(chown("secret", 0, privileged) == 0 && chmod("secret", 0640) == 0 &&
                chown("zero", stranger, privileged) == 0 && chmod("zero", 0770) == 0 &&
                lchown("zero/Window.cfg", stranger, privileged) == 0);
    const Files::Reading read = Files::ReadFile("zero/Window.cfg", 100);
    EXPECT_EQ(static_cast<int>(read.Result), static_cast<int>(Files::Reading::Outcome::Refused));
    EXPECT_EQ(read.Contents, "");
    EXPECT_EQ(read.Why, "Permission denied");
    EXPECT_EQ(read.ActedAs, "uid " + std::to_string(stranger) + " (no account)");
}

namespace
{
// What MoveFolderAway does to the folder "save" once a save has made its
// temporary file there.
enum class Move
{
    Away,
    AwayAndBack,
    AwayAndAnotherMade
};
Move Moving = Move::Away;

void MoveFolderAway(const std::string&)
{
    std::filesystem::rename("save", "moved");
    if (Moving == Move::AwayAndBack)
        std::filesystem::rename("moved", "save");
    else if (Moving == Move::AwayAndAnotherMade)
        std::filesystem::create_directory("save");
}

// Every name under the working folder, files and folders, sorted.
std::vector<std::string> AllEntries()
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::recursive_directory_iterator("."))
        names.push_back(entry.path().lexically_relative(".").string());
    std::sort(names.begin(), names.end());
    return names;
}
}

// A save works in the folder as it found it. One moved away meanwhile fails
// the save with that said, and keeps nothing of it; one moved back in time
// takes the save.
TEST(Files, ASaveWhoseFolderWasMovedAwaySaysSoAndLeavesNothing)
{
    struct Case
    {
        Move Moved;
        Outcome Result;
        const char* Why;
        std::vector<std::string> Entries;
        const char* Saved;
    };
    const char* const movedAway = "its folder was moved away while it was saved";
    const Case cases[] = {
        {Move::Away, Outcome::Failed, movedAway, {"moved", "moved/Window.cfg"}, "moved/Window.cfg"},
        {Move::AwayAndBack, Outcome::Replaced, "", {"save", "save/Window.cfg"}, "save/Window.cfg"},
        {Move::AwayAndAnotherMade, Outcome::Failed, movedAway, {"moved", "moved/Window.cfg", "save"},
         "moved/Window.cfg"},
    };
    Files::WhenTemporaryFileMade(MoveFolderAway);
    for (const Case& c : cases)
    {
        Testing::TemporaryFolder folder;
        folder.WriteFile("save/Window.cfg", "old");
        Moving = c.Moved;
        const Files::Replacement replacement = Files::ReplaceFile("save/Window.cfg", "new");
        EXPECT_EQ(Reported(replacement), Reported(c.Result, c.Why)) << c.Why;
        EXPECT_EQ(AllEntries(), c.Entries) << c.Why;
        EXPECT_EQ(folder.ReadFile(c.Saved), c.Result == Outcome::Replaced ? "new" : "old") << c.Why;
    }
    Files::WhenTemporaryFileMade(nullptr);
}

namespace
{
// Puts the regular file "regular" in the place of the device a save has
// judged, as another process could.
void SwapInRegularFile(const std::string& device)
{
    std::filesystem::rename("regular", device);
}

// Puts a link to "regular" in the place of the device, likewise.
void SwapInLinkToRegularFile(const std::string& device)
{
    std::filesystem::create_symlink("regular", "swapped");
    std::filesystem::rename("swapped", device);
}
}

// A device is written only when it is what was opened: a regular file, or
// a link to one, that took its name between the judging and the opening is
// neither written, in part or whole, nor said to be. Where /proc shows the
// device held open, the device judged is written; without /proc (a child's
// own mount namespace without it) the file opened by name is found to be
// another, and said to be.
TEST(Files, ARegularFileThatTookADevicesNameIsNotWritten)
{
    struct Case
    {
        bool WithProc;
        void (*Swap)(const std::string& device);
        std::string Report;
    };
    const std::string tookItsPlace = Reported(Outcome::Failed, "another file took its place while it was saved");
    const Case cases[] = {
        {true, SwapInRegularFile, Reported(Outcome::WrittenInPlace, "it is a character device")},
        {false, SwapInRegularFile, tookItsPlace},
        {false, SwapInLinkToRegularFile, tookItsPlace},
    };
    for (const Case& c : cases)
    {
        Testing::TemporaryFolder folder;
        if (mknod("Window.cfg", S_IFCHR | 0666, makedev(1, 3)) != 0)
            GTEST_SKIP() << "making a device node needs the superuser";
        folder.WriteFile("regular", "a regular file, longer than the save");
        const std::optional<std::string> report = Testing::RunInForkedChild([&c]() -> std::optional<std::string> {
            if (!c.WithProc && !WithoutProc())
                return std::nullopt;
            Files::WhenDeviceJudged(c.Swap);
            return Reported(Files::ReplaceFile("Window.cfg", "saved"));
        });
        if (!report)
        {
            std::cout << "Left out, as this machine does not allow a mount namespace without /proc\n";
            continue;
        }
        EXPECT_EQ(*report, c.Report) << c.WithProc;
        EXPECT_TRUE(std::filesystem::is_regular_file("Window.cfg")) << c.WithProc;
        EXPECT_EQ(folder.ReadFile("Window.cfg"), "a regular file, longer than the save") << c.WithProc;
    }
}

// Memory running out at any allocation of any file operation ends it with
// the thread as it was: the superuser again after working as a user, no
// descriptor left open and no temporary file left. Each allocation of each
// operation fails in turn, in a user's folder.
TEST(Files, RunningOutOfMemoryAnywhereLeavesTheThreadAndItsDescriptorsAsTheyWere)
{
    Testing::TemporaryFolder folder;
    std::filesystem::permissions(".", std::filesystem::perms::all);
    folder.WriteFile("home/Window.cfg", "old");
    folder.WriteFile("home/Linked.cfg", "old");
    folder.WriteFile("home/Window.cfg" + std::string(".tmp-quietmoor-") + std::to_string(EndedProcess()) + "-a1B2c3",
                     "stray");
    std::filesystem::create_hard_link("home/Linked.cfg", "home/Linked-too.cfg");
    // Copied by a save, where the file system keeps it.
    setxattr("home/Window.cfg", "user.note", "a note of some length", 21, 0);
    if (geteuid() == 0)
    {
        for (const char* users : {"home", "home/Window.cfg", "home/Linked.cfg"})
            ASSERT_EQ(chown(users, Testing::ThrowawayUser, Testing::ThrowawayGroup), 0) << users;
    }
    // The user's home, as under sudo keeping HOME.
    const Testing::ScopedVariable profile("USERPROFILE", folder.Path() + "/home");
    std::string why;
    struct Case
    {
        const char* Name;
        std::function<void()> Work;
    };
    const Case cases[] = {
        {"Exists", [] { Files::Exists("home/Window.cfg"); }},
        {"IsFolder", [] { Files::IsFolder("home"); }},
        {"MakeFolder",
         [&why] {
             if (Files::MakeFolder("home/Orlmark", why))
                 rmdir("home/Orlmark");
         }},
        {"ListFiles", [] { Files::ListFiles("home"); }},
        {"RemoveStrays", [] { Files::RemoveStrays("home"); }},
        {"ReadFile", [] { Files::ReadFile("home/Window.cfg", 100); }},
        {"ReplaceFile", [] { Files::ReplaceFile("home/Window.cfg", "new"); }},
        {"ReplaceFile of a new file",
         [] {
             if (Files::ReplaceFile("home/New.cfg", "new").Result == Outcome::Replaced)
                 unlink("home/New.cfg");
         }},
        {"ReplaceFile in place", [] { Files::ReplaceFile("home/Linked.cfg", "new"); }},
        {"WriteInPlace", [] { Files::WriteInPlace("home/Window.cfg", "new"); }},
    };
    // Run in a child that holds the superuser's group, as a login's
    // superuser does: what the thread must get back is then more than none.
    const std::optional<std::string> report = Testing::RunInForkedChild([&cases]() -> std::optional<std::string> {
        const gid_t superusers = 0;
        if (geteuid() == 0 && setgroups(1, &superusers) != 0)
            return std::nullopt;
        const ThreadIdentity before = IdentityNow();
        // The descriptors this process holds open.
        const std::vector<std::string> open = FolderEntries("/proc/self/fd");
        const std::string made = ".tmp-quietmoor-" + std::to_string(getpid()) + "-";
        std::string wrong;
        for (const Case& c : cases)
        {
            bool ranOut = true;
            for (long count = 0; ranOut && count < 100000; ++count)
            {
                Testing::FailAllocationAfter(count);
                try
                {
                    c.Work();
                    ranOut = false;
                }
                catch (const std::bad_alloc&)
                {
                }
                Testing::FailAllocationAfter(-1);
                const std::string at = std::string(c.Name) + ", allocation " + std::to_string(count) + ": ";
                if (!(IdentityNow() == before))
                    wrong += at + "the thread is not the superuser again\n";
                if (FolderEntries("/proc/self/fd") != open)
                    wrong += at + "a descriptor was left open\n";
                for (const std::string& name : FolderEntries("home"))
                    wrong += name.find(made) == std::string::npos ? "" : at + "a temporary file was left\n";
            }
            wrong += ranOut ? std::string(c.Name) + " never ended without running out\n" : "";
        }
        return wrong;
    });
    ASSERT_TRUE(report) << "the superuser's group could not be taken";
    EXPECT_EQ(*report, "");
}
