/*
 * Makes SDL write its sound to a file, then measures and reads that file to learn what was played.
 * The object must exist before SDL opens its audio, which is when the variables are read.
 */
#include "tests/support/DiskAudio.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <thread>
#include <utility>

namespace Testing
{
namespace
{
// Two 16-bit channels make 4 bytes a frame.
constexpr std::size_t BytesPerFrame = 2 * sizeof(std::int16_t);
}

DiskAudio::DiskAudio(std::string file)
    : File(std::move(file)),
      Driver("SDL_AUDIODRIVER", "disk"),
      Output("SDL_DISKAUDIOFILE", File),
      // 5 ms per 1024-frame buffer instead of the buffer's own 23: a second
      // of sound is written in about a fifth of one.
      Delay("SDL_DISKAUDIODELAY", "5")
{
}

std::size_t DiskAudio::WrittenFrames() const
{
    std::error_code missing;
    const std::uintmax_t size = std::filesystem::file_size(File, missing);
    // A file not yet created counts as empty, and a partial frame is dropped: 4098 bytes give
    // 1024.
    return missing ? 0 : static_cast<std::size_t>(size / BytesPerFrame);
}

bool DiskAudio::WaitForFrames(std::size_t frames) const
{
    // Counts from what is already written, so only new sound satisfies the wait.
    const std::size_t target = WrittenFrames() + frames;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (WrittenFrames() < target)
    {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

std::vector<std::int16_t> DiskAudio::ReadLeftChannel() const
{
    std::ifstream in(File, std::ios::binary);
    std::vector<std::int16_t> left;
    std::int16_t frame[2];
    while (in.read(reinterpret_cast<char*>(frame), sizeof frame))
        left.push_back(frame[0]);
    return left;
}
}
