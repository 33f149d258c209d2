/*
 * Translates key names such as "LeftShift" into SDL key codes and lists the names it knows.
 * Keys::Initialize copies a constant list into one table shared by the whole program. Until that
 * has run, each lookup gives 0 and the list of names is empty.
 */
#include "engine/modules/KeyNames.h"

#include <unordered_map>
#include <utility>

#include <SDL.h>

namespace VantorEngine
{
namespace
{
// Handing out a reference to a local static gives the three Keys functions the same table, built
// when one of them first asks for it.
std::unordered_map<std::string, int>& Table()
{
    static std::unordered_map<std::string, int> table;
    return table;
}

// Names in the order they are inserted; letters and digits use SDL's
// lower-case character codes.
const std::pair<const char*, int> KeyList[] = {
    {"One", SDLK_1}, {"Two", SDLK_2}, {"Three", SDLK_3}, {"Four", SDLK_4}, {"Five", SDLK_5},
    {"Six", SDLK_6}, {"Seven", SDLK_7}, {"Eight", SDLK_8}, {"Nine", SDLK_9}, {"Zero", SDLK_0},
    {"NumpadZero", SDLK_KP_0}, {"NumpadOne", SDLK_KP_1}, {"NumpadTwo", SDLK_KP_2},
    {"NumpadThree", SDLK_KP_3}, {"NumpadFour", SDLK_KP_4}, {"NumpadFive", SDLK_KP_5},
    {"NumpadSix", SDLK_KP_6}, {"NumpadSeven", SDLK_KP_7}, {"NumpadEight", SDLK_KP_8},
    {"NumpadNine", SDLK_KP_9}, {"NumpadPlus", SDLK_KP_PLUS}, {"NumpadMultiply", SDLK_KP_MULTIPLY},
    {"NumpadMinus", SDLK_KP_MINUS}, {"NumpadDivide", SDLK_KP_DIVIDE}, {"NumpadPeriod", SDLK_KP_PERIOD},
    {"A", SDLK_a}, {"B", SDLK_b}, {"C", SDLK_c}, {"D", SDLK_d}, {"E", SDLK_e}, {"F", SDLK_f},
    {"G", SDLK_g}, {"H", SDLK_h}, {"I", SDLK_i}, {"J", SDLK_j}, {"K", SDLK_k}, {"L", SDLK_l},
    {"M", SDLK_m}, {"N", SDLK_n}, {"O", SDLK_o}, {"P", SDLK_p}, {"Q", SDLK_q}, {"R", SDLK_r},
    {"S", SDLK_s}, {"T", SDLK_t}, {"U", SDLK_u}, {"V", SDLK_v}, {"W", SDLK_w}, {"X", SDLK_x},
    {"Y", SDLK_y}, {"Z", SDLK_z},
    {"F1", SDLK_F1}, {"F2", SDLK_F2}, {"F3", SDLK_F3}, {"F4", SDLK_F4}, {"F5", SDLK_F5},
    {"F6", SDLK_F6}, {"F7", SDLK_F7}, {"F8", SDLK_F8}, {"F9", SDLK_F9}, {"F10", SDLK_F10},
    {"F11", SDLK_F11}, {"F12", SDLK_F12},
    {"Up", SDLK_UP}, {"Right", SDLK_RIGHT}, {"Down", SDLK_DOWN}, {"Left", SDLK_LEFT},
    {"Tab", SDLK_TAB}, {"CapsLock", SDLK_CAPSLOCK}, {"NumLock", SDLK_NUMLOCKCLEAR},
    {"ScrollLock", SDLK_SCROLLLOCK}, {"LeftShift", SDLK_LSHIFT}, {"RightShift", SDLK_RSHIFT},
    {"LeftControl", SDLK_LCTRL}, {"RightControl", SDLK_RCTRL}, {"LeftAlt", SDLK_LALT},
    {"RightAlt", SDLK_RALT}, {"Backspace", SDLK_BACKSPACE}, {"Return", SDLK_RETURN},
    {"NumpadEnter", SDLK_KP_ENTER}, {"Insert", SDLK_INSERT}, {"Delete", SDLK_DELETE},
    {"PageUp", SDLK_PAGEUP}, {"PageDown", SDLK_PAGEDOWN}, {"Escape", SDLK_ESCAPE},
    {"Space", SDLK_SPACE}, {"BackQuote", SDLK_BACKQUOTE}, {"Minus", SDLK_MINUS},
    {"Equals", SDLK_EQUALS}, {"LeftBracket", SDLK_LEFTBRACKET}, {"RightBracket", SDLK_RIGHTBRACKET},
    {"Semicolon", SDLK_SEMICOLON}, {"Quote", SDLK_QUOTE}, {"Period", SDLK_PERIOD},
    {"BackSlash", SDLK_BACKSLASH}, {"Slash", SDLK_SLASH}};
}

void Keys::Initialize()
{
    // emplace keeps an entry that is already there, so a second Initialize changes nothing, and a
    // name listed twice would keep its first code.
    for (const auto& [name, code] : KeyList)
        Table().emplace(name, code);
}

int Keys::FromName(const std::string& name)
{
    const auto found = Table().find(name);
    // 0 is SDL's code for an unknown key and belongs to no entry, so it can stand for a missing
    // name. The match is exact: "A" gives SDLK_a, but "a" gives 0.
    return found == Table().end() ? 0 : found->second;
}

std::vector<std::string> Keys::GetNames()
{
    std::vector<std::string> names;
    names.reserve(Table().size());
    // The names come out in the hash table's order, not that of KeyList, so a caller who shows
    // them in a fixed order has to sort them.
    for (const auto& entry : Table())
        names.push_back(entry.first);
    return names;
}
}
