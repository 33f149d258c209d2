#include "engine/platform/Files.h"

#include <algorithm>
#include <cstdlib>

#include <dirent.h>
#include <sys/stat.h>
#include <sys/types.h>

namespace VantorEngine::Platform
{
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
        if (!IsFolder(prefix + name))
            names.push_back(name);
    }
    closedir(directory);
    std::sort(names.begin(), names.end());
    return names;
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
