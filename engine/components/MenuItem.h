#pragma once

#include <initializer_list>
#include <string>
#include <utility>

#include "engine/core/Serializable.h"

namespace VantorEngine
{
// One entry of a text menu (Components::Menu): the text it shows, its item
// code and the action a click on it runs. The game's item classes derive from
// it: action items with codes 1 to 8, 14 and 15, settings entries (option
// items) with codes 9 to 12 and 16. The menu that holds an item owns it.
class MenuItem : public Serializable
{
public:
    // The Accept entry of an options menu, which the menu greys while no
    // option of it is pending.
    static constexpr int AcceptCode = 11;

    // Changed and AffectsWindow start false.
    MenuItem(int type, const std::string& text, bool isOption);

    // The base stores and reads nothing, so a saved menu holds an empty
    // element for an item that keeps them.
    void Serialize(Serializer& serializer) override;
    void Deserialize(Serializer& serializer) override;

    // What a click on the item does; the base does nothing. Runs inside the
    // input poll, so an action handed to the game-state manager waits for the
    // end of the frame.
    virtual void Select();

    // What the menu shows; option items rebuild it from their value.
    std::string Text;
    // The item code, fixed by the class.
    int Type;
    bool IsOption;
    // Option items: a click changed the value and Accept has not applied it.
    bool Changed = false;
    // Option items: applying the value changes the window.
    bool AffectsWindow = false;

protected:
    // The form of the items that store themselves: "Type" in the element and
    // a child named className holding "Text", the given string fields under
    // their names, and "Type" again.
    void WriteFields(Serializer& element, const char* className,
                     std::initializer_list<std::pair<const char*, const std::string*>> fields) const;
    // Reads "Text" and the given fields from the child named className; a
    // missing key reads as an empty string.
    void ReadFields(const Serializer& element, const char* className,
                    std::initializer_list<std::pair<const char*, std::string*>> fields);
};
}
