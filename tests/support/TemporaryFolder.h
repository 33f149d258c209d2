#pragma once

#include <string>

namespace Testing
{
// A fresh folder under /tmp, made the working directory while the object
// lives; the previous working directory is restored and the folder removed
// afterwards.
class TemporaryFolder
{
public:
    TemporaryFolder();
    ~TemporaryFolder();

    const std::string& Path() const { return Folder; }

    // Writes text to a file relative to the folder, making parent folders.
    void WriteFile(const std::string& relativePath, const std::string& text) const;
    std::string ReadFile(const std::string& relativePath) const;
    // Copies the game's shipped asset folders and files in, as the game
    // finds them in its working folder.
    void CopyGameAssets() const;

private:
    std::string Folder;
    std::string PreviousDirectory;
};
}
