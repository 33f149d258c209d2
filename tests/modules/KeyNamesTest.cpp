/*
 * Looks up key names in the static Keys table and checks their codes and the size of the table.
 */
#include "engine/modules/KeyNames.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace
{
using VantorEngine::Keys;

TEST(KeyNamesTest, NamesMapToSdlKeyCodes)
{
    Keys::Initialize();
    struct Case
    {
        const char* Name;
        int Code;
    };
    // The names that map to 0 are not in the table, and "escape" beside "Escape" shows that case
    // matters.
    const Case cases[] = {{"Escape", 27},       {"Return", 13},           {"Delete", 127},
                          {"Space", 32},        {"A", 'a'},               {"Zero", '0'},
                          {"NumpadFive", SDLK_KP_5}, {"NumLock", SDLK_NUMLOCKCLEAR}, {"F12", SDLK_F12},
                          {"Comma", 0},         {"Home", 0},              {"escape", 0}};
    for (const Case& c : cases)
        EXPECT_EQ(Keys::FromName(c.Name), c.Code) << c.Name;
}

TEST(KeyNamesTest, TableHoldsNinetySixNamesAfterRepeatedInitialize)
{
    Keys::Initialize();
    // A second call must not add to the table.
    Keys::Initialize();
    EXPECT_EQ(Keys::GetNames().size(), 96u);
}
}
