#pragma once

// Knows where each kind of asset lives: one folder per asset type, found in
// the working directory at start-up, plus the user's save folder. Owns only
// that map; it holds no file open between calls.

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/modules/Asset.h"

namespace VantorEngine::Modules
{
class FileSystem
{
public:
    // Records the asset folders that exist, the Documents folder, and makes
    // the save folder. A folder it could not make prints "Could not make
    // folder " + path + ": " and why (and whom the superuser acted as, as
    // WriteFile says).
    FileSystem();

    // The same, with the folders of an asset-list file applied before the
    // save folder is made.
    explicit FileSystem(const std::string& assetListPath);

    // True when path names an existing file or folder.
    static bool Exists(const std::string& path);

    // Every file the game writes goes through here: the old file is replaced
    // whole or kept whole (see Platform::Files::ReplaceFile). Where it can
    // only be overwritten where it lies, it is, with a line saying why.
    // False, with a line, when it was kept: a file that may not be written
    // (it is read-only or immutable, belongs to another user, lies on a
    // read-only file system or in a folder that takes no new file, or a link
    // on the way may not be followed), judged for the user whose folder it
    // is when the superuser saves there, or that is no regular file prints
    // "Did not write " + path + ": " and why; any other
    // failure prints "Could not write file: " + path + ": " and why, and
    // that line adds when a failure in place could not put the old contents
    // back. Where the superuser acted as a user, each of these lines ends
    // with ", as " and who (see Platform::Way::ActingAs).
    static bool WriteFile(const std::string& path, const std::string& contents);

    // The whole file at path, of at most largest bytes, read without ever
    // waiting on it. Nothing when the file is missing; nothing, with the line
    // "Did not read " + path + ": " and why, when it is no regular file (a
    // pipe, a device), holds more than largest bytes or cannot be read (and
    // whom the superuser acted as, as WriteFile says).
    static std::optional<std::string> ReadFile(const std::string& path, std::size_t largest);

    // The recorded folder of a type, ending in "/" for the defaults; "" when
    // the type is not recorded.
    std::string GetPath(int type) const;

    // Records the folder of every entry of an asset-list file, later entries
    // replacing earlier ones. Nothing is tested or created.
    void AddPaths(const std::string& path);

    // The "Assets" array of a JSON file; empty when the file is missing. A
    // value of the wrong kind throws an Exception that names the file.
    static std::vector<Asset> ReadAssetList(const std::string& path);

    // Bare names of the files (not sub-folders) directly inside folder,
    // sorted by name.
    static std::vector<std::string> ListFiles(const std::string& folder);

    std::vector<std::string> GetFilesOfType(int type) const;

    // One Asset per file of every recorded type except Documents and Save,
    // in ascending type order.
    std::vector<Asset> GetAllAssets() const;

    // One Asset {type, folder} per recorded type, in ascending type order.
    std::vector<Asset> GetAllPaths() const;

    // (Re)loads one file through the resource manager; types it does not
    // hold (levels, sounds, ...) are ignored.
    void LoadAsset(const std::string& name, unsigned type);
    void LoadAsset(const Asset& asset);

    // LoadAsset for every file of folder.File, as type folder.Type.
    void LoadAllOfType(const Asset& folder);

    // LoadAllOfType for every recorded type.
    void LoadAll();

private:
    void FindAssetFolders();
    void FindDocuments();
    void CreateSaveFolder();

    std::map<int, std::string> Paths;
};
}
