/*
 * Maps asset type codes to folders and does the game's file work on top of Platform::Files,
 * turning its outcomes into log lines and plain results. The constructors fill Paths, and the
 * listing and loading methods look their folders up there. Loading hands each file name to the
 * resource manager through GlobalEngine, so it can only happen once the engine is fully
 * constructed, not from these constructors.
 */
#include "engine/modules/FileSystem.h"

#include <utility>

#include "engine/core/ArraySerializer.h"
#include "engine/core/Log.h"
#include "engine/core/Serializer.h"
#include "engine/modules/AssetType.h"
#include "engine/modules/Engine.h"
#include "engine/modules/ResourceManager.h"
#include "engine/platform/Files.h"

namespace VantorEngine::Modules
{
namespace
{
// Default folders of the types 0 to 6, in code order.
const char* const DefaultFolders[] = {"levels/", "blueprints/", "sounds/", "meshes/",
                                      "animations/", "images/", "fonts/"};

// The closing slash matters: CreateSaveFolder makes one folder per slash, so a last name without
// one would not be made.
const char* const SaveFolder = "Orlmark/Quietmoor/";

// The end of a refusal's line that names whom the superuser acted as;
// nothing where it acted as itself.
std::string AsWhom(const std::string& actedAs)
{
    return actedAs.empty() ? "" : ", as " + actedAs;
}
}

FileSystem::FileSystem()
{
    FindAssetFolders();
    FindDocuments();
    CreateSaveFolder();
}

FileSystem::FileSystem(const std::string& assetListPath)
{
    FindAssetFolders();
    FindDocuments();
    // After the defaults, so the list's entries replace them, and before CreateSaveFolder, which
    // joins the Documents and Save entries as they stand by then.
    AddPaths(assetListPath);
    CreateSaveFolder();
}

bool FileSystem::Exists(const std::string& path)
{
    return Platform::Files::Exists(path);
}

bool FileSystem::WriteFile(const std::string& path, const std::string& contents)
{
    using Outcome = Platform::Files::Replacement::Outcome;
    const Platform::Files::Replacement replacement = Platform::Files::ReplaceFile(path, contents);
    switch (replacement.Result)
    {
    case Outcome::Replaced:
        return true;
    // Counts as success, since the contents are in the file; the line only tells why it was not
    // replaced.
    case Outcome::WrittenInPlace:
        Log::Line("Wrote " + path + " in place: " + replacement.Why);
        return true;
    case Outcome::NotWritable:
        Log::Line("Did not write " + path + ": " + replacement.Why + AsWhom(replacement.ActedAs));
        return false;
    // Kept apart from Failed because here the old contents are lost as well.
    case Outcome::Damaged:
        Log::Line("Could not write file: " + path + ": " + replacement.Why +
                  ", and its old contents could not be put back" + AsWhom(replacement.ActedAs));
        return false;
    case Outcome::Failed:
        break;
    }
    Log::Line("Could not write file: " + path + ": " + replacement.Why + AsWhom(replacement.ActedAs));
    return false;
}

std::optional<std::string> FileSystem::ReadFile(const std::string& path, std::size_t largest)
{
    using Outcome = Platform::Files::Reading::Outcome;
    Platform::Files::Reading reading = Platform::Files::ReadFile(path, largest);
    // Contents is a member of a local, so without the move it would be copied into the result.
    if (reading.Result == Outcome::Read)
        return std::move(reading.Contents);
    // Only a refusal is logged; any other outcome but Read gives nullopt without a line, so the
    // caller has to report it if it matters.
    if (reading.Result == Outcome::Refused)
        Log::Line("Did not read " + path + ": " + reading.Why + AsWhom(reading.ActedAs));
    return std::nullopt;
}

std::string FileSystem::GetPath(int type) const
{
    // An empty result means the type has no folder. CreateSaveFolder counts on this when no
    // Documents folder was found.
    const auto found = Paths.find(type);
    return found == Paths.end() ? std::string() : found->second;
}

void FileSystem::AddPaths(const std::string& path)
{
    // When a type is listed twice, the later entry wins.
    for (const Asset& asset : ReadAssetList(path))
        Paths[static_cast<int>(asset.Type)] = asset.File;
}

std::vector<Asset> FileSystem::ReadAssetList(const std::string& path)
{
    std::vector<Asset> assets;
    Serializer::ReadFileThen(path, [&assets](const Serializer& file) {
        ArraySerializer list(file.GetChild("Assets"));
        for (unsigned i = 0; i < list.Size(); ++i)
        {
            Serializer element = list[i];
            Asset asset;
            element.ReadUint("Type", asset.Type);
            element.ReadString("File", asset.File);
            assets.push_back(asset);
        }
    });
    return assets;
}

std::vector<std::string> FileSystem::ListFiles(const std::string& folder)
{
    return Platform::Files::ListFiles(folder);
}

std::vector<std::string> FileSystem::GetFilesOfType(int type) const
{
    return ListFiles(GetPath(type));
}

std::vector<Asset> FileSystem::GetAllAssets() const
{
    std::vector<Asset> assets;
    for (const auto& [type, folder] : Paths)
    {
        // These two hold the user's own files rather than the game's assets.
        if (type == AssetType::Documents || type == AssetType::Save)
            continue;
        for (const std::string& name : ListFiles(folder))
            assets.push_back({static_cast<unsigned>(type), name});
    }
    return assets;
}

std::vector<Asset> FileSystem::GetAllPaths() const
{
    std::vector<Asset> paths;
    // File carries a folder here, not a file name; LoadAllOfType expects an Asset of this kind.
    for (const auto& [type, folder] : Paths)
        paths.push_back({static_cast<unsigned>(type), folder});
    return paths;
}

void FileSystem::LoadAsset(const std::string& name, unsigned type)
{
    ResourceManager& resources = GlobalEngine->GetResourceManager();
    switch (type)
    {
    case AssetType::Meshes:
        resources.LoadMesh(name);
        break;
    case AssetType::Animations:
        resources.LoadMeshAnimation(name);
        break;
    case AssetType::Images:
        resources.LoadTexture(name);
        break;
    case AssetType::Fonts:
        resources.LoadFont(name);
        break;
    // Types without a case, such as levels and sounds, load nothing. LoadAll relies on this, as it
    // passes the Documents and Save folders through here too.
    default:
        break;
    }
}

void FileSystem::LoadAsset(const Asset& asset)
{
    LoadAsset(asset.File, asset.Type);
}

void FileSystem::LoadAllOfType(const Asset& folder)
{
    for (const std::string& name : ListFiles(folder.File))
        LoadAsset(name, folder.Type);
}

void FileSystem::LoadAll()
{
    for (const Asset& folder : GetAllPaths())
        LoadAllOfType(folder);
}

void FileSystem::FindAssetFolders()
{
    // The type code is the index into DefaultFolders, so the codes and that array must keep the
    // same order. A folder that does not exist gets no entry.
    for (int type = AssetType::Levels; type <= AssetType::Fonts; ++type)
    {
        if (Exists(DefaultFolders[type]))
            Paths[type] = DefaultFolders[type];
    }
    // Set without a check and still relative; CreateSaveFolder puts Documents in front and makes
    // the folders.
    Paths[AssetType::Save] = SaveFolder;
}

void FileSystem::FindDocuments()
{
    const std::string profile = Platform::Files::UserProfile();
    // Without a profile there is no Documents entry, and the save path stays relative to the
    // working directory.
    if (profile.empty())
        return;
    const std::string documents = profile + "/Documents/";
    if (Exists(documents))
        Paths[AssetType::Documents] = documents;
}

void FileSystem::CreateSaveFolder()
{
    // Make each missing folder of the save path below Documents, parent first.
    const std::string documents = GetPath(AssetType::Documents);
    const std::string below = GetPath(AssetType::Save);
    // Each slash ends one folder to make. With documents "docs/" and below "Orlmark/Quietmoor/",
    // the slashes at 7 and 17 give "docs/Orlmark/" and then "docs/Orlmark/Quietmoor/".
    for (std::size_t end = below.find('/'); end != std::string::npos; end = below.find('/', end + 1))
    {
        const std::string part = documents + below.substr(0, end + 1);
        std::string why;
        std::string actedAs;
        if (Exists(part))
            continue;
        if (!Platform::Files::MakeFolder(part, why, &actedAs))
        {
            // Said here, as the saves into it can only say it is missing.
            Log::Line("Could not make folder " + part + ": " + why + AsWhom(actedAs));
            // The deeper folders cannot be made without this one. The game still starts, and the
            // save path is set all the same.
            break;
        }
    }
    // From here on the entry is the full path. A second run of this method would put Documents in
    // front twice, so it belongs once at the end of construction.
    Paths[AssetType::Save] = documents + below;
    // Saves killed midway leave their temporary files only here; they go
    // when the game starts.
    Platform::Files::RemoveStrays(documents + below);
}
}
