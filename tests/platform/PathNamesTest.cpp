#include "engine/platform/PathNames.h"

#include <gtest/gtest.h>

using VantorEngine::Platform::PathNames;

// A save finds its folder and its name in it by these: joined again they
// name the same file, however the path was written.
TEST(PathNames, SplitsAPathIntoItsFolderAndItsName)
{
    struct Case
    {
        const char* Path;
        const char* Folder;
        const char* Name;
        const char* Joined;
    };
    const Case cases[] = {
        {"Window.cfg", ".", "Window.cfg", "./Window.cfg"},
        {"Orlmark/Quietmoor/Window.cfg", "Orlmark/Quietmoor", "Window.cfg", "Orlmark/Quietmoor/Window.cfg"},
        {"/Window.cfg", "/", "Window.cfg", "/Window.cfg"},
        {"saves/Quietmoor/", "saves", "Quietmoor", "saves/Quietmoor"},
        {"saves//Window.cfg", "saves/", "Window.cfg", "saves/Window.cfg"},
        {"/", "/", ".", "/."},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(PathNames::FolderOf(c.Path), c.Folder) << c.Path;
        EXPECT_EQ(PathNames::NameOf(c.Path), c.Name) << c.Path;
        EXPECT_EQ(PathNames::Joined(PathNames::FolderOf(c.Path), PathNames::NameOf(c.Path)), c.Joined) << c.Path;
    }
}
