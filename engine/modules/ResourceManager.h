#pragma once

// Loads textures, bitmap fonts, meshes and mesh animations on request and keeps each one, under the
// name it was asked for, until it is unloaded. Owns every stored object;
// callers get plain pointers that stay valid until that name is unloaded or
// loaded again. A name whose load failed is remembered as failed, so the
// sprites and models that ask for it every frame neither read the file nor
// print its failure again; only an explicit Load tries it again.

#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace VantorEngine
{
class Texture;
class Font;
class Mesh;
class MeshAnimation;
}

namespace VantorEngine::Modules
{
class ResourceManager
{
public:
    ResourceManager();
    ~ResourceManager();
    ResourceManager(const ResourceManager&) = delete;
    ResourceManager& operator=(const ResourceManager&) = delete;

    // (Re)loads a texture from the images folder, even one that failed.
    bool LoadTexture(const std::string& name);
    // The stored texture, loading it on a miss; null, silently after the
    // first time, when it cannot be read.
    Texture* GetTexture(const std::string& name);
    // Removes the texture, or forgets that it failed.
    void UnloadTexture(const std::string& name);
    // Whether a texture is stored under the name; never loads it.
    bool IsTextureLoaded(const std::string& name) const;

    // (Re)loads a font from the fonts folder, with its page textures.
    bool LoadFont(const std::string& name);
    // The stored font, loading it on a miss; null, silently after the first
    // time, when it cannot be read.
    Font* GetFont(const std::string& name);
    // Removes the font and the textures of its pages, or forgets that it
    // failed.
    void UnloadFont(const std::string& name);

    // (Re)loads a mesh from the meshes folder; when the file cannot be read
    // a mesh already stored under the name stays.
    bool LoadMesh(const std::string& name);
    // The stored mesh, loading it on a miss; null, silently after the first
    // time, when it cannot be read.
    Mesh* GetMesh(const std::string& name);
    void UnloadMesh(const std::string& name);

    // (Re)loads a mesh animation from the animations folder; when the file
    // cannot be read an animation already stored under the name stays.
    bool LoadMeshAnimation(const std::string& name);
    // The stored animation, loading it on a miss; null, silently after the
    // first time, when it cannot be read.
    MeshAnimation* GetMeshAnimation(const std::string& name);
    void UnloadMeshAnimation(const std::string& name);

    std::vector<std::string> GetTextureNames() const;
    std::vector<std::string> GetMeshNames() const;
    std::vector<std::string> GetFontNames() const;
    std::vector<std::string> GetMeshAnimationNames() const;

private:
    // The objects of one kind by name, and the names whose last load failed.
    template <typename Resource>
    struct Table
    {
        std::unordered_map<std::string, std::unique_ptr<Resource>> Stored;
        std::unordered_set<std::string> Failed;
    };

    // The helpers every kind of resource shares; each kind's Load, Get and
    // Unload is a line or two on top of them. Every Load tells whether it
    // stored a new object; Remove forgets a failure too.
    template <typename Resource>
    static Resource* Find(const Table<Resource>& table, const std::string& name);
    template <typename Resource>
    static std::unique_ptr<Resource> Remove(Table<Resource>& table, const std::string& name);
    template <typename Resource>
    static bool Store(Table<Resource>& table, const std::string& name, std::unique_ptr<Resource> resource,
                      const std::string& failure);
    template <typename Resource>
    Resource* Get(Table<Resource>& table, const std::string& name,
                  bool (ResourceManager::*load)(const std::string&));
    template <typename Resource>
    static std::vector<std::string> NamesOf(const Table<Resource>& table);

    // The folder of an asset type followed by the name.
    static std::string PathOf(int assetType, const std::string& name);

    Table<Texture> Textures;
    Table<Mesh> Meshes;
    Table<Font> Fonts;
    Table<MeshAnimation> MeshAnimations;
};
}
