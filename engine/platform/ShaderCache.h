#pragma once

namespace VantorEngine::Platform
{
// Where the GL driver keeps the shaders it compiled: Mesa writes them, with
// the process's own identity, to a folder under the cache folder its
// environment names (MESA_SHADER_CACHE_DIR, else XDG_CACHE_HOME, else the
// home's .cache). The superuser started with a user's cache folder (as
// `sudo -E` keeps XDG_CACHE_HOME and HOME) would leave its own files there,
// wherever a link the user planted leads.
class ShaderCache
{
public:
    // For the superuser whose cache folder lies in another user's folder,
    // sends the driver's cache to the superuser's own home, or turns it off
    // where that home is not the superuser's either. Changes nothing for
    // anyone else. The driver reads these settings as it makes a GL context:
    // call before the window's first one.
    static void KeepOutOfOthersFolders();
};
}
