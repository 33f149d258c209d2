#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

struct _SDL_AudioStream;

namespace VantorEngine::Platform
{
// Turns a sound file's samples, handed over piece by piece in the file's own
// format, into the output's format (SoundDevice), and never holds more of
// them than a bound: a file cannot make it take more memory than that,
// whatever its header says or however long it decodes.
class SoundConverter
{
public:
    // format is an SDL audio format. IsOpen is false when SDL cannot convert
    // from it (SDL's error says why).
    SoundConverter(std::uint16_t format, int channels, int rate, std::size_t maximumBytes);
    ~SoundConverter();

    SoundConverter(const SoundConverter&) = delete;
    SoundConverter& operator=(const SoundConverter&) = delete;

    bool IsOpen() const { return Stream != nullptr; }

    // Makes room for a sound frames long in the file's format; false, with
    // nothing taken, when that would pass the bound.
    bool Expect(double frames);

    // Converts bytes of the file's samples; false once the converted sound
    // would pass the bound, or SDL fails. Nothing is kept after a false.
    bool Put(const std::uint8_t* data, std::size_t bytes);
    // Converts what SDL still holds back at the end of the file; false as Put.
    bool Finish();

    // The whole converted sound, once finished.
    std::vector<std::uint8_t> TakeConverted() { return std::move(Converted); }

private:
    bool Drain();
    bool MakeRoom(std::size_t bytes);

    _SDL_AudioStream* Stream;
    std::size_t InputPieceBytes;
    double BytesPerInputFrame;
    std::size_t MaximumBytes;
    std::vector<std::uint8_t> Converted;
};
}
