#include "engine/platform/Files.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

namespace VantorEngine::Platform
{
namespace
{
// mkstemp fills the six X with letters and digits.
const std::string TemporaryMark = ".tmp-";
const std::string UniquePart = "XXXXXX";

bool IsTemporaryName(const std::string& name)
{
    const std::size_t tail = TemporaryMark.size() + UniquePart.size();
    if (name.size() <= tail || name.compare(name.size() - tail, TemporaryMark.size(), TemporaryMark) != 0)
        return false;
    return std::all_of(name.end() - UniquePart.size(), name.end(),
                       [](unsigned char c) { return std::isalnum(c) != 0; });
}

bool WriteAll(int file, const std::string& contents)
{
    std::size_t written = 0;
    while (written < contents.size())
    {
        const ssize_t step = write(file, contents.data() + written, contents.size() - written);
        if (step < 0 && errno == EINTR)
            continue;
        if (step <= 0)
            return false;
        written += static_cast<std::size_t>(step);
    }
    return true;
}

// A replaced file keeps its permissions; a new one gets those the user's
// mask allows.
mode_t ModeFor(const std::string& path)
{
    struct stat info{};
    if (stat(path.c_str(), &info) == 0)
        return info.st_mode & 07777;
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

std::string FolderOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Temporary files that earlier replaces of the file at path left behind
// when the program was killed midway; nothing else would ever remove them.
void RemoveStrays(const std::string& path)
{
    const std::string folder = FolderOf(path);
    const std::string prefix = path.substr(path.rfind('/') + 1) + TemporaryMark;
    std::vector<std::string> strays;
    DIR* directory = opendir(folder.c_str());
    if (!directory)
        return;
    while (const dirent* entry = readdir(directory))
    {
        const std::string name = entry->d_name;
        if (name.size() == prefix.size() + UniquePart.size() && name.compare(0, prefix.size(), prefix) == 0 &&
            IsTemporaryName(name))
            strays.push_back(folder + "/" + name);
    }
    closedir(directory);
    for (const std::string& stray : strays)
        unlink(stray.c_str());
}

// The rename itself reaches the disk only with its folder.
void SyncFolder(const std::string& path)
{
    const int folder = open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY);
    if (folder < 0)
        return;
    fsync(folder);
    close(folder);
}
}

bool Files::Exists(const std::string& path)
{
    struct stat info{};
    return stat(path.c_str(), &info) == 0;
}

bool Files::IsFolder(const std::string& path)
{
    struct stat info{};
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool Files::IsRegularFile(const std::string& path)
{
    struct stat info{};
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool Files::MakeFolder(const std::string& path)
{
    return mkdir(path.c_str(), 0755) == 0;
}

std::vector<std::string> Files::ListFiles(const std::string& folder)
{
    std::vector<std::string> names;
    DIR* directory = opendir(folder.empty() ? "." : folder.c_str());
    if (!directory)
        return names;
    const std::string prefix = folder.empty() || folder.back() == '/' ? folder : folder + "/";
    while (const dirent* entry = readdir(directory))
    {
        const std::string name = entry->d_name;
        if (!IsTemporaryName(name) && !IsFolder(prefix + name))
            names.push_back(name);
    }
    closedir(directory);
    std::sort(names.begin(), names.end());
    return names;
}

bool Files::ReplaceFile(const std::string& path, const std::string& contents)
{
    std::string temporary = path + TemporaryMark + UniquePart;
    const int file = mkstemp(temporary.data());
    if (file < 0)
        return false;
    const bool written = fchmod(file, ModeFor(path)) == 0 && WriteAll(file, contents) && fsync(file) == 0;
    if (close(file) != 0 || !written || std::rename(temporary.c_str(), path.c_str()) != 0)
    {
        unlink(temporary.c_str());
        return false;
    }
    SyncFolder(path);
    RemoveStrays(path);
    return true;
}

std::string Files::UserProfile()
{
    for (const char* variable : {"USERPROFILE", "HOME"})
    {
        if (const char* value = std::getenv(variable))
            return value;
    }
    return "";
}
}
