#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/ScopedVariable.h"

namespace Testing
{
// Points SDL at its file-writing audio driver while alive: a sound layer that
// opens its output meanwhile writes the mixed stream (16-bit stereo frames)
// to a file instead of a sound card, so tests hear what plays on machines
// with or without one.
class DiskAudio
{
public:
    explicit DiskAudio(std::string file);

    // Frames in the file so far; the file lags the mixer by a buffer or two.
    std::size_t WrittenFrames() const;
    // Waits (bounded) until frames more have been written; false on time-out.
    bool WaitForFrames(std::size_t frames) const;
    // The left channel of every frame written; read it once the output closed.
    std::vector<std::int16_t> ReadLeftChannel() const;

private:
    std::string File;
    ScopedVariable Driver;
    ScopedVariable Output;
    ScopedVariable Delay;
};
}
