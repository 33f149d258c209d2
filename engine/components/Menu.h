#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/components/MenuItem.h"
#include "engine/core/Component.h"
#include "engine/core/EntityID.h"
#include "engine/math/Color.h"
#include "engine/math/Point.h"
#include "engine/math/Vector.h"

namespace VantorEngine
{
class Event;
class State;
}

namespace VantorEngine::Components
{
// A text menu: a list of items shown, while the menu is active, as one text
// entity each in the current State, stacked from the menu entity's position
// along Spacing. The item under the mouse takes the focus (its text turns
// FocusColor, the follower entity flies to it, "menu_move01" plays). A
// click of any mouse button first gives the focus to the item under it, as
// a motion there would, then runs the focused item's Select and plays
// "menu_select01". An options menu's Accept entry stays grey and cannot take
// the focus while none of its options is pending. The menu answers the mouse
// only.
//
// Owns its items; the text entities belong to the State, which the menu asks
// for them by ID. A screen builds a menu in code like this:
//
//     auto menu = std::make_unique<Menu>(*entity, Vector(0.0f, -3.0f), true, 1.0f, 1.3f, font, "MenuFollow",
//                                        white, gold, grey);
//     menu->AddItem(std::make_unique<MenuItems::LoadLevel>("Play", "Moor"));
//     ...
//     Menu* shown = menu.get();
//     entity->AddComponent(std::move(menu));
//     shown->Activate();
//
// while the screen's State is current (in its Initialize), on an entity that
// has a Transform. A level file can hold a menu too: its items come from the
// item factory the game registers.
class Menu : public Component
{
public:
    // Makes a new item of the class with that item code, every text empty, or
    // null for a code the game does not read from files.
    using ItemFactory = std::function<std::unique_ptr<MenuItem>(unsigned code)>;

    // The engine cannot name the game's item classes: the game registers its
    // factory once at start-up. Without one, menus read from files are empty.
    static void RegisterItemFactory(ItemFactory factory);

    // The item of one element of a stored "Items" list: the class of its
    // "Type", which then reads its own fields from the element. Null when the
    // registered factory makes nothing for that code (0, 9 to 16 and beyond),
    // or when none is registered.
    static std::unique_ptr<MenuItem> CreateMenuItem(Serializer& element);

    // active only flags the menu; Activate makes the entities. The colours
    // are taken as given.
    Menu(Entity& owner, const Vector& spacing, bool active, float unfocusedScale, float focusedScale,
         const std::string& font, const std::string& followName, const Color& itemColor, const Color& focusColor,
         const Color& disabledColor);
    // Stops listening and deletes the items; the text entities are left to
    // the State.
    ~Menu() override;

    Menu(const Menu&) = delete;
    Menu& operator=(const Menu&) = delete;

    // {"Spacing", "UnfocusedScale", "FocusedScale", "Font", "FollowName",
    // "Active", "Items", "Type"}; the colours are not stored.
    void Serialize(Serializer& serializer) override;
    // Reads the fields, adds every item the factory makes and, when the menu
    // is stored active, activates it in the State being read.
    void Deserialize(Serializer& serializer) override;
    ComponentType GetType() const override;
    // While active: refreshes every text from its item and recolours it.
    void Update() override;

    // Takes ownership and prints "<owner> added an item: <Text>". An item
    // added while the menu is active shows from the next activation on.
    void AddItem(std::unique_ptr<MenuItem> item);
    // Adds an item that switches to the State named stateName (code 1),
    // silently; nothing without a registered item factory.
    void AddItem(const std::string& text, const std::string& stateName);

    // Makes one text entity per item in the current State, subscribes to the
    // mouse, points the follower at the first item and prints "Activate: Menu
    // <owner> item <Text>" per item and "<owner> activated.". A menu that is
    // already showing is cleared first, so activating twice leaves one set
    // of entities and one pair of listeners. Without a Transform on the owner
    // the menu stays inactive.
    void Activate();
    // Deletes the text entities from the current State, stops listening and
    // drops the focus; nothing when the menu is inactive.
    void Deactivate();
    bool IsActive() const;

    // The first text entity whose row holds worldPoint: within 1000 units
    // sideways and its Transform's ScaleY up or down. None gives null or,
    // with throwOnFail, an EntityNotFoundException.
    Entity* GetItemAtPoint(const Point& worldPoint, bool throwOnFail) const;

    const std::vector<std::unique_ptr<MenuItem>>& GetItems() const;

    // The mouse listeners Activate subscribes.
    void OnMouseMotion(const Event* event);
    void OnMouseButtonDown(const Event* event);

    // One item to the next, before it is multiplied by FocusedScale.
    Vector Spacing;
    // The scale of every text; also half the height of an item's row.
    float UnfocusedScale;
    float FocusedScale;
    std::string Font;
    // The entity whose Follow component is pointed at the focused item.
    std::string FollowName;
    Color ItemColor;
    Color FocusColor;
    Color DisabledColor;

private:
    // A Select that fails (on a misspelt menu or sprite name in the data)
    // ends the game: its text gets the State's source and this menu's name
    // in front, so that the one line left behind says where to look.
    void SelectItem(MenuItem& item);
    // Removes the text entities and the listeners, whatever Active says.
    void Clear();
    void Subscribe();
    void Unsubscribe();
    void MakeItemEntity(State& state, const MenuItem& item, const Point& position);
    // Some option item of this menu has a value waiting for Accept.
    bool OptionPending() const;
    // The text entity of item index, or null when it is gone.
    Entity* ItemEntity(std::size_t index) const;
    void PointFollowerAt(State& state, EntityID item) const;
    void ShowFocus(State& state, Entity* hit);
    // Gives the focus to the item at the window point (pixels, y up), or to
    // none; over a greyed Accept entry the focus stays where it was.
    void FocusAt(const Point& windowPoint);

    std::vector<std::unique_ptr<MenuItem>> Items;
    bool Active;
    bool Listening = false;
    // One per item in the order of Items, while active.
    std::vector<EntityID> ItemEntities;
    // The focused text entity, 0 for none.
    EntityID Focused = 0;
};
}
