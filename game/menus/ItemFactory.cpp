/*
 * Maps a stored item code to a new item of the matching class, with empty texts for its
 * Deserialize to fill.
 */
#include "game/menus/ItemFactory.h"

#include <string>

#include "game/menus/ActivateAndDeactivate.h"
#include "game/menus/ActivateAndDeactivateAndMakeInvisible.h"
#include "game/menus/ActivateAndDeactivateAndMakeVisible.h"
#include "game/menus/ActivateOther.h"
#include "game/menus/LoadLevel.h"
#include "game/menus/NextLevel.h"
#include "game/menus/Quit.h"
#include "game/menus/ResumeGame.h"

namespace VantorEngine::MenuItems
{
std::unique_ptr<MenuItem> CreateEmptyItem(unsigned code)
{
    const std::string none;
    // The labels are the classes' own Code constants, so two listed classes with one code would
    // not compile. A new item that stores itself needs a case here, or its code gives null.
    switch (code)
    {
        case LoadLevel::Code:
            return std::make_unique<LoadLevel>(none, none);
        case NextLevel::Code:
            return std::make_unique<NextLevel>(none);
        case Quit::Code:
            return std::make_unique<Quit>(none);
        case ActivateOther::Code:
            return std::make_unique<ActivateOther>(none, none);
        case ActivateAndDeactivate::Code:
            return std::make_unique<ActivateAndDeactivate>(none, none, none);
        case ResumeGame::Code:
            return std::make_unique<ResumeGame>(none);
        case ActivateAndDeactivateAndMakeVisible::Code:
            return std::make_unique<ActivateAndDeactivateAndMakeVisible>(none, none, none, none);
        case ActivateAndDeactivateAndMakeInvisible::Code:
            return std::make_unique<ActivateAndDeactivateAndMakeInvisible>(none, none, none, none);
        // The settings entries end here too, for instance code 9 of Resolution, so a caller has to
        // expect null.
        default:
            return nullptr;
    }
}
}
