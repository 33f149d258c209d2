#include "engine/graphics/PictureFile.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "tests/support/TemporaryFolder.h"

using VantorEngine::PictureFile;

namespace
{
std::string LittleEndian(std::uint32_t value)
{
    std::string bytes;
    for (int shift = 0; shift < 32; shift += 8)
        bytes.push_back(static_cast<char>(value >> shift & 0xFF));
    return bytes;
}

std::string FileBytes(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// An icon of the images given (a bitmap's information header and pixels, or
// a PNG file), each of 256 colours or more, so the decoder takes the first.
std::string Icon(const std::vector<std::string>& images)
{
    const auto count = static_cast<std::uint32_t>(images.size());
    std::string directory = std::string("\0\0\1\0", 4) + std::string(1, static_cast<char>(count)) + '\0';
    std::string data;
    for (const std::string& image : images)
    {
        const auto offset = static_cast<std::uint32_t>(6 + 16 * count + data.size());
        directory += std::string(8, '\0') + LittleEndian(static_cast<std::uint32_t>(image.size())) +
                     LittleEndian(offset);
        data += image;
    }
    return directory + data;
}

// A bitmap of 2x2 pixels of 32 bits, and its mask of two rows of 4 bytes.
std::string IconBitmap()
{
    return LittleEndian(40) + LittleEndian(2) + LittleEndian(4) + std::string("\x01\x00\x20\x00", 4) +
           std::string(24, '\0') + std::string(16, '\x7F') + std::string(8, '\0');
}

// A BMP of 154 bytes whose header states width by height pixels: decoded,
// it would take width x height x 3 bytes.
std::string StatedBmp(std::uint32_t width, std::uint32_t height)
{
    const std::string header = "BM" + LittleEndian(154) + LittleEndian(0) + LittleEndian(54) + LittleEndian(40) +
                               LittleEndian(width) + LittleEndian(height) + std::string("\x01\x00\x18\x00", 4);
    return header + std::string(154 - header.size(), '\0');
}
}

// The window icon and every texture are read so: nothing waits on a pipe,
// and a header that states too many pixels is refused before decoding.
TEST(PictureFile, RefusesWhatIsNoPictureToKeepBeforeDecodingIt)
{
    Testing::TemporaryFolder folder;
    folder.WriteFile("huge.ico", StatedBmp(16000, 16000));
    folder.WriteFile("notes.txt", "not a picture");
    const std::string png = FileBytes(std::string(QUIETMOOR_SOURCE_DIR) + "/assets/images/SignBoard.png");
    folder.WriteFile("png.ico", Icon({png}));
    folder.WriteFile("folder/.keep", "");
    ASSERT_EQ(mkfifo("pipe.ico", 0600), 0);
    struct Case
    {
        const char* Path;
        const char* Refusal;
    };
    const Case cases[] = {
        {"missing.ico", ""},
        {"huge.ico", "16000x16000 pixels, more than the 16777216 a picture may have"},
        {"notes.txt", "not a PNG, JPEG, BMP or ICO picture, or damaged"},
        {"png.ico", "an icon whose image is a PNG; only bitmap images are read from icons"},
        {"pipe.ico", "not a regular file but a pipe"},
        {"folder", "not a regular file but a folder"},
        {"/dev/zero", "not a regular file but a character device"},
    };
    for (const Case& c : cases)
    {
        const PictureFile picture(c.Path);
        EXPECT_FALSE(picture.IsReadable()) << c.Path;
        EXPECT_EQ(picture.GetRefusal(), c.Refusal) << c.Path;
        EXPECT_EQ(picture.Decode(), nullptr) << c.Path;
    }
}

TEST(PictureFile, TheGamesIconDecodes)
{
    const PictureFile icon(std::string(QUIETMOOR_SOURCE_DIR) + "/assets/Quietmoor.ico");
    ASSERT_TRUE(icon.IsReadable()) << icon.GetRefusal();
    const PictureFile::SurfacePointer surface = icon.Decode();
    ASSERT_NE(surface, nullptr);
    EXPECT_EQ(surface->w, 64);
    EXPECT_EQ(surface->h, 64);
}

TEST(PictureFile, AnIconWhoseFirstImageIsABitmapDecodesBesideAPng)
{
    Testing::TemporaryFolder folder;
    const std::string png = FileBytes(std::string(QUIETMOOR_SOURCE_DIR) + "/assets/images/SignBoard.png");
    folder.WriteFile("mixed.ico", Icon({IconBitmap(), png}));
    const PictureFile icon("mixed.ico");
    ASSERT_TRUE(icon.IsReadable()) << icon.GetRefusal();
    const PictureFile::SurfacePointer surface = icon.Decode();
    ASSERT_NE(surface, nullptr);
    EXPECT_EQ(surface->w, 2);
    EXPECT_EQ(surface->h, 2);
}
