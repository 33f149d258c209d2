#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Every reader of data from outside the game, fed raw bytes: the fuzzers
// call these, and the test suite replays the inputs saved in fuzz/cases
// under the sanitizers. Each writes the bytes to a file in the working
// directory and reads it the way the game does; a failure the game reports
// (an engine exception, a JSON error it prints) is a pass, anything that
// crashes, hangs or runs out of bounds is a find.
//
// The readers need a running engine with an OpenGL context (levels hold
// renderers, fonts load their pages): the caller provides both.
namespace Fuzzing
{
using Reader = void (*)(const std::uint8_t* data, std::size_t size);

struct NamedReader
{
    const char* Name;
    Reader Read;
};

void ReadLevel(const std::uint8_t* data, std::size_t size);
void ReadBlueprint(const std::uint8_t* data, std::size_t size);
void ReadGameFile(const std::uint8_t* data, std::size_t size);
void ReadWindowConfig(const std::uint8_t* data, std::size_t size);
void ReadMesh(const std::uint8_t* data, std::size_t size);
void ReadMeshAnimation(const std::uint8_t* data, std::size_t size);
void ReadFont(const std::uint8_t* data, std::size_t size);
void ReadPicture(const std::uint8_t* data, std::size_t size);
void ReadSoundBank(const std::uint8_t* data, std::size_t size);
void ReadSoundFile(const std::uint8_t* data, std::size_t size);

// Every reader under the name of its folder of saved cases.
const std::vector<NamedReader>& AllReaders();
}
