/*
 * Reduces pictures to 64-bit hashes and compares them with those stored by frame number. The
 * constructor loads the stored ones, Check records and compares a frame, and Matches, called after
 * the last Check, turns the totals into a test result. In write mode nothing is loaded or
 * compared, and Matches writes the file.
 */
#include "tests/support/FrameHashes.h"

#include <filesystem>
#include <fstream>
#include <iomanip>
#include <system_error>

#include "tests/support/ReferencePicture.h"

namespace Testing
{
FrameHashes::FrameHashes(std::string path) : Path(std::move(path))
{
    if (!ReferencePicture::Writing())
        Kept = Read(Path);
}

void FrameHashes::Check(int frame, const std::vector<std::uint8_t>& picture, int width, int height)
{
    const std::uint64_t hash = Of(picture);
    // Recorded before the early returns, since Write saves Drawn and Matches looks in it for
    // missing frames.
    Drawn[frame] = hash;
    if (ReferencePicture::Writing() || Kept.empty())
        return;
    const auto kept = Kept.find(frame);
    // A frame that has no stored hash counts as differing too.
    if (kept != Kept.end() && kept->second == hash)
        return;
    // Only the first difference finds 0 here and goes on to be saved; later ones are just counted.
    if (Differing++ > 0)
        return;
    FirstDiffering = frame;
    const std::string saved = PicturePath(frame);
    if (ReferencePicture::Save(saved, picture, width, height))
        SavedPicture = saved;
}

testing::AssertionResult FrameHashes::Matches() const
{
    if (ReferencePicture::Writing())
        return Write() ? testing::AssertionSuccess() : testing::AssertionFailure() << "could not write " << Path;
    if (Kept.empty())
        return testing::AssertionFailure() << "no frame hashes in " << Path;
    // Catches a run that ended early: with 100 frames kept and only the first 60 drawn, all
    // matching, this comes to 40 and the test fails.
    int undrawn = 0;
    for (const auto& [frame, hash] : Kept)
        undrawn += Drawn.count(frame) == 0 ? 1 : 0;
    if (Differing == 0 && undrawn == 0)
        return testing::AssertionSuccess();
    testing::AssertionResult failure = testing::AssertionFailure();
    failure << Path << " keeps frames " << Kept.begin()->first << " to " << Kept.rbegin()->first;
    if (!Drawn.empty())
        failure << ", the run drew frames " << Drawn.begin()->first << " to " << Drawn.rbegin()->first;
    failure << "; " << undrawn << " kept frames were not drawn";
    if (Differing > 0)
        failure << "; " << Differing << " drawn frames differ, the first frame " << FirstDiffering << " ("
                << (SavedPicture.empty() ? "its picture could not be saved" : "saved as " + SavedPicture) << ")";
    return failure;
}

std::uint64_t FrameHashes::Of(const std::vector<std::uint8_t>& picture)
{
    const std::size_t pixels = picture.size() / 4;
    // Leaves out alpha and puts R lowest: the bytes 1, 2, 3 become 0x030201.
    const auto rgb = [&picture](std::size_t pixel) {
        const std::uint8_t* at = &picture[pixel * 4];
        return std::uint64_t{at[0]} | std::uint64_t{at[1]} << 8 | std::uint64_t{at[2]} << 16;
    };
    // Two pixels a step; each step multiplies and shifts, both of which can
    // be undone, so a single changed pixel always changes the hash.
    std::uint64_t hash = 0xcbf29ce484222325u;
    for (std::size_t pixel = 0; pixel < pixels; pixel += 2)
    {
        // The second pixel takes bits 32 to 55, clear of the first; after an odd number of pixels
        // those bits stay zero.
        const std::uint64_t pair = rgb(pixel) | (pixel + 1 < pixels ? rgb(pixel + 1) << 32 : 0);
        // The factor has to stay odd: multiplying by an even one would lose the top bit and could
        // not be undone.
        hash = (hash ^ pair) * 0x9e3779b97f4a7c15u;
        hash ^= hash >> 29;
    }
    return hash;
}

FrameHashes::Hashes FrameHashes::Read(const std::string& path)
{
    Hashes hashes;
    std::ifstream file(path);
    int frame = 0;
    std::uint64_t hash = 0;
    // Only the hash is hexadecimal, so decimal is restored before the next frame number. Reading
    // stops at the first pair that does not parse, and a file that cannot be opened gives an empty
    // map.
    while (file >> frame >> std::hex >> hash >> std::dec)
        hashes[frame] = hash;
    return hashes;
}

bool FrameHashes::Write() const
{
    // A rasteriser's first set goes into a folder of its own.
    std::error_code ignored;
    std::filesystem::create_directories(std::filesystem::path(Path).parent_path(), ignored);
    std::ofstream file(Path);
    for (const auto& [frame, hash] : Drawn)
        file << frame << ' ' << std::hex << std::setw(16) << std::setfill('0') << hash << std::dec << '\n';
    // Flushing here brings out a write error that buffered text would otherwise hide until the
    // file closes.
    return static_cast<bool>(file.flush());
}

std::string FrameHashes::PicturePath(int frame) const
{
    return testing::TempDir() + std::filesystem::path(Path).stem().string() + "-" + std::to_string(frame) + ".png";
}
}
