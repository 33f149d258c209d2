#include "engine/platform/ShaderCache.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include <pwd.h>
#include <unistd.h>

#include "engine/platform/ActingUser.h"

namespace VantorEngine::Platform
{
namespace
{
// Every cache folder the driver may take, whichever way its version reads
// them: the ones named for it (newer and older names), the desktop's, and
// the home's.
std::vector<std::string> CacheFolders()
{
    std::vector<std::string> folders;
    for (const char* variable : {"MESA_SHADER_CACHE_DIR", "MESA_GLSL_CACHE_DIR", "XDG_CACHE_HOME"})
    {
        if (const char* value = std::getenv(variable); value && *value)
            folders.push_back(value);
    }
    if (const char* home = std::getenv("HOME"); home && *home)
        folders.push_back(std::string(home) + "/.cache");
    return folders;
}

bool IsAnotherUsers(const std::string& folder)
{
    return ActingUser::For(folder).has_value();
}

// The cache folder in the superuser's home from the account database, which
// no environment can move; nothing where that is not the superuser's own.
std::optional<std::string> SuperusersOwnCache()
{
    struct passwd entry{};
    struct passwd* found = nullptr;
    std::vector<char> text(4096);
    if (getpwuid_r(0, &entry, text.data(), text.size(), &found) != 0 || !found || !found->pw_dir)
        return std::nullopt;
    const std::string folder = std::string(found->pw_dir) + "/.cache";
    if (folder.front() != '/' || IsAnotherUsers(folder))
        return std::nullopt;
    return folder;
}
}

void ShaderCache::KeepOutOfOthersFolders()
{
    if (geteuid() != 0)
        return;
    const std::vector<std::string> folders = CacheFolders();
    if (std::none_of(folders.begin(), folders.end(), IsAnotherUsers))
        return;
    if (const std::optional<std::string> own = SuperusersOwnCache())
    {
        setenv("MESA_SHADER_CACHE_DIR", own->c_str(), 1);
        setenv("MESA_GLSL_CACHE_DIR", own->c_str(), 1);
        return;
    }
    setenv("MESA_SHADER_CACHE_DISABLE", "true", 1);
    setenv("MESA_GLSL_CACHE_DISABLE", "true", 1);
}
}
