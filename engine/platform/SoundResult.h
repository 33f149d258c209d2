#pragma once

namespace VantorEngine::Platform
{
// What a sound-layer call that can fail reports. The game prints the number
// with its meaning, so the values are fixed.
enum class SoundResult
{
    Ok = 0,
    // Create was asked for another version of the layer than this one.
    HeaderMismatch = 1,
    FileNotFound = 2,
    // The bank path is a folder, unreadable or over 1 MiB.
    BadFile = 3,
    AlreadyLoaded = 4,
    // No loaded bank defines the bus or event path.
    PathNotFound = 5,
    // Every instance slot the system was initialised with is in use.
    TooManyInstances = 6,
    // The instance was released already.
    InvalidHandle = 7
};
}
