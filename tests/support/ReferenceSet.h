#pragma once

#include <string>

namespace Testing
{
// Which set of kept frame hashes the OpenGL in use must match. Mesa 25's
// software rasteriser draws some pixels one step apart from Mesa 22's, and a
// hash cannot allow a step: each release that draws differently keeps a set
// of its own (docs/reference-pictures.md).
class ReferenceSet
{
public:
    // The set's folder within a folder of references, ending in '/', for an
    // OpenGL version string: Mesa 22's set is that folder itself, another
    // Mesa release's "mesa-MAJOR/", any other OpenGL's "other/".
    static std::string FolderFor(const std::string& version);

    // The version string of the current OpenGL context.
    static std::string CurrentVersion();
};
}
