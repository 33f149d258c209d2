/*
 * Gives menu items their do-nothing defaults and the shared storage form for classes that save
 * themselves. Such a class calls WriteFields and ReadFields from its own overrides, handing over
 * pointers to its string members.
 */
#include "engine/components/MenuItem.h"

#include "engine/core/Serializer.h"

namespace VantorEngine
{
MenuItem::MenuItem(int type, const std::string& text, bool isOption) : Text(text), Type(type), IsOption(isOption)
{
}

void MenuItem::Serialize(Serializer&)
{
}

void MenuItem::Deserialize(Serializer&)
{
}

void MenuItem::Select()
{
}

void MenuItem::WriteFields(Serializer& element, const char* className,
                           std::initializer_list<std::pair<const char*, const std::string*>> fields) const
{
    element.WriteUint("Type", static_cast<unsigned>(Type));
    Serializer child;
    child.WriteString("Text", Text);
    for (const auto& [name, value] : fields)
        child.WriteString(name, *value);
    child.WriteUint("Type", static_cast<unsigned>(Type));
    element.Append(child, className);
}

// Type is not read back: the class was already chosen by it and its constructor set it. Fields are
// matched by name, so a class must pass the same names here as to WriteFields.
void MenuItem::ReadFields(const Serializer& element, const char* className,
                          std::initializer_list<std::pair<const char*, std::string*>> fields)
{
    const Serializer child = element.ViewChild(className);
    child.ReadString("Text", Text);
    for (const auto& [name, value] : fields)
        child.ReadString(name, *value);
}
}
