/*
 * Cuts a path at the last slash with a name after it, so "a/b/" gives folder "a" and name "b", and
 * joins such parts again.
 */
#include "engine/platform/PathNames.h"

namespace VantorEngine::Platform
{
std::string PathNames::FolderOf(const std::string& path)
{
    const std::size_t last = path.find_last_not_of('/');
    const std::size_t slash = last == std::string::npos ? 0 : path.rfind('/', last);
    if (slash == std::string::npos)
        return ".";
    // For "/a" the slash is at 0, where the cut would leave an empty string.
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string PathNames::NameOf(const std::string& path)
{
    const std::size_t last = path.find_last_not_of('/');
    if (last == std::string::npos)
        return path.empty() ? "" : ".";
    const std::size_t slash = path.rfind('/', last);
    const std::size_t first = slash == std::string::npos ? 0 : slash + 1;
    return path.substr(first, last + 1 - first);
}

std::string PathNames::Joined(const std::string& folder, const std::string& name)
{
    // A slash put after an empty folder would make a relative name start from the root.
    if (folder.empty())
        return name;
    return folder.back() == '/' ? folder + name : folder + "/" + name;
}
}
