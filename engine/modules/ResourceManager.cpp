#include "engine/modules/ResourceManager.h"

#include <exception>
#include <new>
#include <optional>
#include <sstream>

#include "engine/core/Exception.h"
#include "engine/core/Log.h"
#include "engine/core/OutOfMemory.h"
#include "engine/core/Serializer.h"
#include "engine/graphics/BitmapFontReader.h"
#include "engine/graphics/Font.h"
#include "engine/graphics/Texture.h"
#include "engine/modules/AssetType.h"
#include "engine/modules/Engine.h"
#include "engine/modules/FileSystem.h"
#include "engine/rendering/Mesh.h"
#include "engine/rendering/MeshAnimation.h"

namespace VantorEngine::Modules
{
namespace
{
std::unique_ptr<Font> ReadFont(const std::string& path)
{
    const std::optional<std::string> text = FileSystem::ReadFile(path, Serializer::MaxFileSize);
    if (!text)
        return nullptr;
    std::istringstream stream(*text);
    FontFile file;
    if (!(stream >> file))
        return nullptr;
    return std::make_unique<Font>(file);
}

// A mesh or mesh animation from its JSON file; null when the file is missing
// or broken. One broken file must not end the game, even one no level uses:
// a syntax error, a refused count or a value of the wrong kind is printed and
// the load fails like a missing file. Memory that runs out is thrown on as an
// OutOfMemory naming the file.
template <typename Resource>
std::unique_ptr<Resource> ReadDocument(const std::string& path)
{
    try
    {
        Serializer document;
        if (!document.ReadFile(path))
            return nullptr;
        auto resource = std::make_unique<Resource>();
        resource->Deserialize(document);
        return resource;
    }
    catch (const Exception& failure)
    {
        Log::Line(failure.GetInfo());
    }
    catch (const std::bad_alloc& failure)
    {
        // Memory running out is no fault of the file: it ends the game.
        OutOfMemory::Rethrow(failure, path);
    }
    catch (const std::exception& failure)
    {
        Log::Line(path + ": " + failure.what());
    }
    return nullptr;
}
}

ResourceManager::ResourceManager() = default;

// Plain member destruction: fonts leave their pages alone here, and textures
// delete their OpenGL objects only while a context still exists.
ResourceManager::~ResourceManager() = default;

bool ResourceManager::LoadTexture(const std::string& name)
{
    UnloadTexture(name);
    return Store(Textures, name, Texture::CreateTexture(PathOf(AssetType::Images, name), name),
                 "Failed to load texture: ");
}

Texture* ResourceManager::GetTexture(const std::string& name)
{
    return Get(Textures, name, &ResourceManager::LoadTexture);
}

void ResourceManager::UnloadTexture(const std::string& name)
{
    Remove(Textures, name);
}

bool ResourceManager::IsTextureLoaded(const std::string& name) const
{
    return Find(Textures, name) != nullptr;
}

bool ResourceManager::LoadFont(const std::string& name)
{
    UnloadFont(name);
    return Store(Fonts, name, ReadFont(PathOf(AssetType::Fonts, name)), "Failed to load font: ");
}

Font* ResourceManager::GetFont(const std::string& name)
{
    return Get(Fonts, name, &ResourceManager::LoadFont);
}

void ResourceManager::UnloadFont(const std::string& name)
{
    if (const std::unique_ptr<Font> font = Remove(Fonts, name))
        font->UnloadPages();
}

// Meshes and animations are read before the old object goes: a reload that
// fails keeps the one the mesh editor is working on.
bool ResourceManager::LoadMesh(const std::string& name)
{
    return Store(Meshes, name, ReadDocument<Mesh>(PathOf(AssetType::Meshes, name)), "Failed to load mesh: ");
}

Mesh* ResourceManager::GetMesh(const std::string& name)
{
    return Get(Meshes, name, &ResourceManager::LoadMesh);
}

void ResourceManager::UnloadMesh(const std::string& name)
{
    Remove(Meshes, name);
}

bool ResourceManager::LoadMeshAnimation(const std::string& name)
{
    return Store(MeshAnimations, name, ReadDocument<MeshAnimation>(PathOf(AssetType::Animations, name)),
                 "Failed to load mesh animation: ");
}

MeshAnimation* ResourceManager::GetMeshAnimation(const std::string& name)
{
    return Get(MeshAnimations, name, &ResourceManager::LoadMeshAnimation);
}

void ResourceManager::UnloadMeshAnimation(const std::string& name)
{
    Remove(MeshAnimations, name);
}

std::vector<std::string> ResourceManager::GetTextureNames() const
{
    return NamesOf(Textures);
}

std::vector<std::string> ResourceManager::GetMeshNames() const
{
    return NamesOf(Meshes);
}

std::vector<std::string> ResourceManager::GetFontNames() const
{
    return NamesOf(Fonts);
}

std::vector<std::string> ResourceManager::GetMeshAnimationNames() const
{
    return NamesOf(MeshAnimations);
}

template <typename Resource>
Resource* ResourceManager::Find(const Table<Resource>& table, const std::string& name)
{
    const auto found = table.Stored.find(name);
    return found == table.Stored.end() ? nullptr : found->second.get();
}

template <typename Resource>
std::unique_ptr<Resource> ResourceManager::Remove(Table<Resource>& table, const std::string& name)
{
    table.Failed.erase(name);
    const auto found = table.Stored.find(name);
    if (found == table.Stored.end())
        return nullptr;
    std::unique_ptr<Resource> removed = std::move(found->second);
    table.Stored.erase(found);
    return removed;
}

template <typename Resource>
bool ResourceManager::Store(Table<Resource>& table, const std::string& name, std::unique_ptr<Resource> resource,
                            const std::string& failure)
{
    if (!resource)
    {
        Log::Line(failure + name);
        table.Failed.insert(name);
        return false;
    }
    table.Failed.erase(name);
    table.Stored[name] = std::move(resource);
    return true;
}

template <typename Resource>
Resource* ResourceManager::Get(Table<Resource>& table, const std::string& name,
                               bool (ResourceManager::*load)(const std::string&))
{
    if (Resource* stored = Find(table, name))
        return stored;
    // A file that failed stays failed until someone loads it on purpose:
    // reading it again for every use cost whole frames.
    if (table.Failed.count(name) != 0)
        return nullptr;
    (this->*load)(name);
    return Find(table, name);
}

template <typename Resource>
std::vector<std::string> ResourceManager::NamesOf(const Table<Resource>& table)
{
    std::vector<std::string> names;
    names.reserve(table.Stored.size());
    for (const auto& entry : table.Stored)
        names.push_back(entry.first);
    return names;
}

std::string ResourceManager::PathOf(int assetType, const std::string& name)
{
    return GlobalEngine->GetFileSystem().GetPath(assetType) + name;
}
}
