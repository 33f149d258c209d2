#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace Testing
{
// The pictures of a long run kept as one hash a frame in a text file beside
// a test, a line "frame hash" each: a whole route's pictures in a few
// kilobytes instead of megabytes of PNGs. Frames are compared as they are
// drawn, and the first that differs is saved as a PNG in the temporary folder
// for a look. With the write switch on (ReferencePicture::Writing) the file
// is written anew from the run instead.
class FrameHashes
{
public:
    // Reads the hashes kept at path, unless they are to be written.
    explicit FrameHashes(std::string path);

    // Notes the picture of a frame: R, G, B, A per pixel, bottom row first,
    // as FrameCapture reads it.
    void Check(int frame, const std::vector<std::uint8_t>& picture, int width, int height);

    // Every frame noted matched its kept hash, and no kept frame was left
    // undrawn; when writing, whether the file was written.
    testing::AssertionResult Matches() const;

    // The hash of a picture's R, G and B bytes (the screen shows no alpha).
    static std::uint64_t Of(const std::vector<std::uint8_t>& picture);

private:
    using Hashes = std::map<int, std::uint64_t>;

    static Hashes Read(const std::string& path);
    bool Write() const;
    // Where the first differing picture is saved: the file's name, the
    // frame, in the temporary folder.
    std::string PicturePath(int frame) const;

    std::string Path;
    Hashes Kept;
    Hashes Drawn;
    int Differing = 0;
    int FirstDiffering = 0;
    std::string SavedPicture;
};
}
