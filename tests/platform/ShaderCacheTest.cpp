#include <filesystem>
#include <string>
#include <vector>

#include <GL/glew.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include "tests/support/ForkedChild.h"
#include "tests/support/FreshProcess.h"
#include "tests/support/Owners.h"
#include "tests/support/ScopedVariable.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/WindowFixture.h"

// The GL driver keeps the shaders it compiles under the cache folder the
// environment names, with the process's own identity. The superuser started
// with a user's cache folder (as `sudo -E` keeps XDG_CACHE_HOME and HOME)
// leaves nothing of its own there, nor where a link she planted leads.

namespace fs = std::filesystem;

namespace
{
// The driver reads where its cache goes as the window makes its context:
// each start is a fresh process with the environment set before it.
class ShaderCacheTest : public Testing::WindowFixture
{
};

// A drawn triangle: shaders for the driver to compile and keep.
void DrawATriangle()
{
    glClear(GL_COLOR_BUFFER_BIT);
    glBegin(GL_TRIANGLES);
    glColor3f(0.9f, 0.6f, 0.2f);
    glVertex2f(-0.5f, -0.5f);
    glVertex2f(0.5f, -0.5f);
    glVertex2f(0.0f, 0.5f);
    glEnd();
}
}

TEST_F(ShaderCacheTest, AStartWithAUsersCacheFolderLeavesNothingOfTheSuperusersThere)
{
    if (Testing::FreshProcess::IsThisTestsCopy())
    {
        DrawATriangle();
        Present();
        return;
    }
    if (geteuid() != 0)
        GTEST_SKIP() << "Only the superuser's start could write in another user's folder";
    struct Case
    {
        const char* Name;
        bool LinkPlanted;
    };
    for (const Case& c : {Case{"the driver's own folder still to make", false},
                          Case{"a link to the superuser's private folder in its place", true}})
    {
        SCOPED_TRACE(c.Name);
        const Testing::TemporaryFolder folder;
        const fs::path home = fs::path(folder.Path()) / "home";
        const fs::path cache = home / ".cache";
        const fs::path hidden = fs::path(folder.Path()) / "private";
        fs::create_directories(cache);
        fs::create_directory(hidden);
        if (c.LinkPlanted)
            fs::create_directory_symlink(hidden, cache / "mesa_shader_cache");
        for (const fs::path& path : {home, cache, cache / "mesa_shader_cache"})
            lchown(path.c_str(), Testing::ThrowawayUser, Testing::ThrowawayGroup);
        const Testing::ScopedVariable cacheFolder("XDG_CACHE_HOME", cache.string());
        const Testing::ScopedVariable homeFolder("HOME", home.string());

        Testing::FreshProcess::Run();

        EXPECT_EQ(Testing::EntriesNotOwnedBy(home.string(), Testing::ThrowawayUser), std::vector<std::string>{});
        EXPECT_TRUE(fs::is_empty(hidden));
    }
}
