/*
 * Runs a mouse-driven menu whose items exist twice: as the MenuItem objects kept in Items, and,
 * while the menu is switched on, as one text entity per item in the current state. Activate drops
 * the old rows, subscribes to the mouse and builds new ones; from then on motion and clicks both
 * go through FocusAt, which settles Focused, and a click then runs the focused item.
 * ItemEntities[i] belongs to Items[i], so both must keep the same order. Rows are held by ID and
 * looked up on each use, and a row that is no longer found is passed over.
 */
#include "engine/components/Menu.h"

#include <sstream>
#include <utility>

#include "engine/components/Follow.h"
#include "engine/components/SoundEmitter.h"
#include "engine/components/SpriteText.h"
#include "engine/components/Transform.h"
#include "engine/core/ArraySerializer.h"
#include "engine/core/Entity.h"
#include "engine/core/EntityNotFoundException.h"
#include "engine/core/EventListener.h"
#include "engine/core/Exception.h"
#include "engine/core/Log.h"
#include "engine/core/MouseButtonEvent.h"
#include "engine/core/MouseMotionEvent.h"
#include "engine/core/Serializer.h"
#include "engine/core/State.h"
#include "engine/levelcomponents/Renderer.h"
#include "engine/modules/Engine.h"

namespace VantorEngine::Components
{
namespace
{
constexpr int ItemZOrder = 500;
// Half the width of an item's row: wide enough for the whole screen.
constexpr float RowHalfWidth = 1000.0f;
// Goes into the "Type" of the element AddItem builds, by which the registered factory picks the
// item to make.
constexpr unsigned LoadLevelCode = 1;
const char* const MoveSound = "menu_move01";
const char* const SelectSound = "menu_select01";

// A local static is built on the first call, so a factory can be registered during static
// initialisation, whatever the order of the source files. It stays empty until then.
Menu::ItemFactory& RegisteredItemFactory()
{
    static Menu::ItemFactory factory;
    return factory;
}

State* CurrentState()
{
    return GlobalEngine->GetGameStateManager().GetCurrentState();
}

// An options menu's Accept entry while no option waits for it.
bool IsGreyedAccept(const MenuItem& item, bool pending)
{
    return !pending && item.Type == MenuItem::AcceptCode;
}
}

void Menu::RegisterItemFactory(ItemFactory factory)
{
    RegisteredItemFactory() = std::move(factory);
}

// Gives null when no factory is registered or the factory makes nothing for the code; callers must
// check. The item reads the whole element, "Type" included, not a child of it.
std::unique_ptr<MenuItem> Menu::CreateMenuItem(Serializer& element)
{
    const ItemFactory& factory = RegisteredItemFactory();
    unsigned code = 0;
    element.ReadUint("Type", code);
    std::unique_ptr<MenuItem> item = factory ? factory(code) : nullptr;
    if (item)
        item->Deserialize(element);
    return item;
}

// Passing active as true sets the flag only: there are no rows and no mouse listeners until
// Activate runs.
Menu::Menu(Entity& owner, const Vector& spacing, bool active, float unfocusedScale, float focusedScale,
           const std::string& font, const std::string& followName, const Color& itemColor, const Color& focusColor,
           const Color& disabledColor)
    : Component(owner, ComponentTypes::Transform), Spacing(spacing), UnfocusedScale(unfocusedScale),
      FocusedScale(focusedScale), Font(font), FollowName(followName), ItemColor(itemColor), FocusColor(focusColor),
      DisabledColor(disabledColor), Active(active)
{
}

Menu::~Menu()
{
    // A menu can outlive the engine when a failure ended the run. A delivery
    // under way must not reach its listeners any more either.
    if (GlobalEngine)
        GlobalEngine->GetEventDispatcher().ReceiverDestroyed(this);
}

// The three colours are not written, so a loaded menu keeps those it was constructed with. The
// rows are left out too, as Activate makes them again from Items.
void Menu::Serialize(Serializer& serializer)
{
    serializer.WriteULongLong("Type", GetType());
    Serializer fields = serializer.GetChild("Menu");
    fields.WriteVec("Spacing", Spacing);
    fields.WriteFloat("UnfocusedScale", UnfocusedScale);
    fields.WriteFloat("FocusedScale", FocusedScale);
    fields.WriteString("Font", Font);
    fields.WriteString("FollowName", FollowName);
    fields.WriteBool("Active", Active);
    ArraySerializer items;
    items.AppendAll(Items);
    fields.Append(items, "Items");
    fields.WriteULongLong("Type", GetType());
    serializer.Append(fields, "Menu");
}

void Menu::Deserialize(Serializer& serializer)
{
    const Serializer fields = serializer.ViewChild("Menu");
    fields.ReadVec("Spacing", Spacing);
    fields.ReadFloat("UnfocusedScale", UnfocusedScale);
    fields.ReadFloat("FocusedScale", FocusedScale);
    fields.ReadString("Font", Font);
    fields.ReadString("FollowName", FollowName);
    fields.ReadBool("Active", Active);
    ArraySerializer items(fields.ViewChild("Items"));
    // Items are appended to those already held. An element that yields no item is skipped and the
    // ones after it move up.
    for (unsigned i = 0; i < items.Size(); ++i)
    {
        Serializer element = items.ViewElement(i);
        if (std::unique_ptr<MenuItem> item = CreateMenuItem(element))
            AddItem(std::move(item));
    }
    // Must come after the items are read, since Activate makes rows only for what is in Items at
    // that moment.
    if (Active)
        Activate();
}

ComponentType Menu::GetType() const
{
    return ComponentTypes::Menu;
}

void Menu::Update()
{
    if (!Active)
        return;
    // Asked once before the loop, so all rows of this pass are coloured by the same answer.
    const bool pending = OptionPending();
    for (std::size_t i = 0; i < ItemEntities.size(); ++i)
    {
        Entity* entity = ItemEntity(i);
        SpriteText* text = entity ? entity->GetComponent<SpriteText>() : nullptr;
        if (!text)
            continue;
        // Copied on each update, so an item that changes its Text shows it without a new
        // activation.
        text->Text = Items[i]->Text;
        if (ItemEntities[i] == Focused)
            text->Color = FocusColor;
        else
            text->Color = IsGreyedAccept(*Items[i], pending) ? DisabledColor : ItemColor;
    }
}

// The item must not be null. Added to a menu that is already on, it gets no row until the next
// Activate; the loops run over ItemEntities, so the longer Items does no harm.
void Menu::AddItem(std::unique_ptr<MenuItem> item)
{
    Log::Line(Parent->GetName() + " added an item: " + item->Text);
    Items.push_back(std::move(item));
}

void Menu::AddItem(const std::string& text, const std::string& stateName)
{
    // Builds the same element a saved item has, the fields in a "LoadLevel" child beside "Type",
    // so that both kinds of adding share CreateMenuItem.
    Serializer fields;
    fields.WriteString("Text", text);
    fields.WriteString("StateName", stateName);
    Serializer element;
    element.WriteUint("Type", LoadLevelCode);
    element.Append(fields, "LoadLevel");
    if (std::unique_ptr<MenuItem> item = CreateMenuItem(element))
        Items.push_back(std::move(item));
}

void Menu::Activate()
{
    // Comes first so that activating twice neither doubles the listeners nor leaves old rows
    // behind; if the check below then fails, the menu is fully off.
    Clear();
    const Transform* transform = Parent->GetComponent<Transform>();
    State* state = CurrentState();
    if (!transform || !state)
    {
        Active = false;
        return;
    }
    Subscribe();
    Active = true;
    Point position = transform->Position;
    for (const std::unique_ptr<MenuItem>& item : Items)
    {
        MakeItemEntity(*state, *item, position);
        // The step uses FocusedScale though rows start at UnfocusedScale. With a Spacing of (0,
        // -2) and a FocusedScale of 1.5, rows lie 0, -3 and -6 from the owner's position.
        position += Spacing * FocusedScale;
    }
    // Only the follower goes to the first row; Focused stays 0, so a click beside the rows selects
    // nothing.
    if (!ItemEntities.empty())
        PointFollowerAt(*state, ItemEntities.front());
    Log::Line(Parent->GetName() + " activated.");
}

void Menu::Deactivate()
{
    if (!Active)
        return;
    Clear();
    Active = false;
}

bool Menu::IsActive() const
{
    return Active;
}

// Rows are tried in item order, so where two overlap the earlier one wins. ScaleY serves as half
// the height and the edges are outside: a row at y 5 with ScaleY 2 takes points strictly between 3
// and 7.
Entity* Menu::GetItemAtPoint(const Point& worldPoint, bool throwOnFail) const
{
    for (std::size_t i = 0; i < ItemEntities.size(); ++i)
    {
        Entity* entity = ItemEntity(i);
        const Transform* transform = entity ? entity->GetComponent<Transform>() : nullptr;
        if (!transform || !entity->GetComponent<SpriteText>())
            continue;
        const Point& row = transform->Position;
        if (row.x - RowHalfWidth < worldPoint.x && worldPoint.x < row.x + RowHalfWidth &&
            row.y - transform->ScaleY < worldPoint.y && worldPoint.y < row.y + transform->ScaleY)
            return entity;
    }
    if (!throwOnFail)
        return nullptr;
    std::ostringstream text;
    text << "No entity found at point " << worldPoint << ".";
    throw EntityNotFoundException(0, text.str());
}

const std::vector<std::unique_ptr<MenuItem>>& Menu::GetItems() const
{
    return Items;
}

void Menu::OnMouseMotion(const Event* event)
{
    const auto* motion = static_cast<const MouseMotionEvent*>(event);
    FocusAt(Point(static_cast<float>(motion->X), static_cast<float>(motion->Y)));
}

void Menu::OnMouseButtonDown(const Event* event)
{
    // The click's own place decides: a menu that opened under a resting
    // pointer has seen no motion yet.
    FocusAt(static_cast<const MouseButtonEvent*>(event)->Location);
    // A Select may switch this very menu off or on again, which replaces the
    // entities: the count is read afresh, and the new entities are never
    // focused, so one click runs at most one item.
    for (std::size_t i = 0; i < ItemEntities.size(); ++i)
    {
        if (Focused == 0 || ItemEntities[i] != Focused)
            continue;
        SelectItem(*Items[i]);
        SoundEmitter::Play(SelectSound);
    }
}

void Menu::FocusAt(const Point& windowPoint)
{
    // All rows are first put back to their unfocused look; ShowFocus then colours the one that was
    // hit.
    const bool pending = OptionPending();
    for (std::size_t i = 0; i < ItemEntities.size(); ++i)
    {
        Entity* entity = ItemEntity(i);
        if (!entity)
            continue;
        if (Transform* transform = entity->GetComponent<Transform>())
            transform->ScaleX = transform->ScaleY = UnfocusedScale;
        if (SpriteText* text = entity->GetComponent<SpriteText>())
            text->Color = IsGreyedAccept(*Items[i], pending) ? DisabledColor : ItemColor;
    }

    State* state = CurrentState();
    const auto* renderer =
        state ? state->GetLevelComponent<LevelComponents::Renderer>(ComponentTypes::Renderer) : nullptr;
    if (!renderer)
        return;
    Entity* hit = GetItemAtPoint(renderer->ScreenToWorld(windowPoint), false);
    if (!hit)
    {
        // 0 stands for no focus, which the click handler checks before it runs an item.
        Focused = 0;
        return;
    }
    for (std::size_t i = 0; i < ItemEntities.size(); ++i)
    {
        // Over a greyed Accept entry the item focused before keeps the focus.
        if (ItemEntities[i] == hit->GetID() && IsGreyedAccept(*Items[i], pending))
            return;
    }
    ShowFocus(*state, hit);
}

void Menu::SelectItem(MenuItem& item)
{
    // Adds the menu's name to the failure's text and passes the same exception on; a bare throw
    // keeps its actual type. Failures not derived from Exception go by unchanged.
    try
    {
        item.Select();
    }
    catch (Exception& failure)
    {
        const std::string text = "menu " + Parent->GetName() + ": " + failure.GetInfo();
        failure.SetInfo(GlobalEngine->GetGameStateManager().WithCurrentSource(text));
        throw;
    }
}

void Menu::Clear()
{
    // Listeners go before the rows, and Focused is reset with them so that it cannot name a
    // deleted entity. Without a current state the IDs are simply forgotten.
    Unsubscribe();
    if (State* state = CurrentState())
    {
        for (EntityID entity : ItemEntities)
            state->DeleteEntity(entity);
    }
    ItemEntities.clear();
    Focused = 0;
}

void Menu::Subscribe()
{
    Modules::EventDispatcher& dispatcher = GlobalEngine->GetEventDispatcher();
    dispatcher.Attach("MouseMotion", EventListener::Bind(this, &Menu::OnMouseMotion));
    dispatcher.Attach("MouseButtonDown", EventListener::Bind(this, &Menu::OnMouseButtonDown));
    Listening = true;
}

void Menu::Unsubscribe()
{
    // Activate clears before it has ever subscribed, so there may be nothing to detach.
    if (!Listening)
        return;
    Modules::EventDispatcher& dispatcher = GlobalEngine->GetEventDispatcher();
    dispatcher.Detach(this, "MouseMotion");
    dispatcher.Detach(this, "MouseButtonDown");
    Listening = false;
}

void Menu::MakeItemEntity(State& state, const MenuItem& item, const Point& position)
{
    const std::string name = "Menu " + Parent->GetName() + " item " + item.Text;
    Log::Line("Activate: " + name);
    Entity* entity = state.AddEntity(name, false);
    // Pushed once per item, in the order of Items, which keeps the two lists in step. Items of
    // equal text share an entity name, but rows are found by ID.
    ItemEntities.push_back(entity->GetID());
    entity->AddComponent(
        std::make_unique<Transform>(*entity, position, UnfocusedScale, UnfocusedScale, 0.0f, ItemZOrder, false));
    // Starts in ItemColor even for a greyed Accept entry; the next Update gives it DisabledColor.
    entity->AddComponent(std::make_unique<SpriteText>(*entity, Font, item.Text, ItemColor));
}

bool Menu::OptionPending() const
{
    // One changed option is enough to bring the Accept entry out of its grey.
    for (const std::unique_ptr<MenuItem>& item : Items)
    {
        if (item->IsOption && item->Changed)
            return true;
    }
    return false;
}

Entity* Menu::ItemEntity(std::size_t index) const
{
    State* state = CurrentState();
    return state ? state->GetEntityByID(ItemEntities[index], false) : nullptr;
}

void Menu::PointFollowerAt(State& state, EntityID item) const
{
    // Does nothing when no entity has that name or it has no Follow.
    Entity* follower = state.GetEntityByName(FollowName, false);
    if (Follow* follow = follower ? follower->GetComponent<Follow>() : nullptr)
        follow->FollowEntityID = item;
}

void Menu::ShowFocus(State& state, Entity* hit)
{
    // Compared before Focused is overwritten, so moving within one row is silent and only a change
    // of row plays the sound.
    if (hit->GetID() != Focused)
        SoundEmitter::Play(MoveSound);
    Focused = hit->GetID();
    PointFollowerAt(state, Focused);
    if (SpriteText* text = hit->GetComponent<SpriteText>())
        text->Color = FocusColor;
}
}
