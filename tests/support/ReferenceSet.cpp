/*
 * Picks the folder of references from the digits that follow "Mesa " in an OpenGL version string:
 * "Mesa 25." gives "mesa-25/".
 */
#include "tests/support/ReferenceSet.h"

#include <cctype>

#include <GL/glew.h>

namespace Testing
{
std::string ReferenceSet::FolderFor(const std::string& version)
{
    const std::string mesa = "Mesa ";
    const std::size_t at = version.find(mesa);
    if (at == std::string::npos)
        return "other/";
    std::string major;
    for (std::size_t i = at + mesa.size(); i < version.size() && std::isdigit(static_cast<unsigned char>(version[i]));
         ++i)
        major += version[i];
    if (major.empty())
        return "other/";
    // The references were first drawn by Mesa 22 and stay where they were.
    return major == "22" ? "" : "mesa-" + major + "/";
}

std::string ReferenceSet::CurrentVersion()
{
    // glGetString gives null without a context; the text returned then names no Mesa, so FolderFor
    // answers "other/".
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    return version ? version : "(no OpenGL context)";
}
}
