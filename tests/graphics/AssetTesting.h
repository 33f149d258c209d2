#pragma once

// Helpers shared by the file-system, resource and font tests: a working
// folder with its own user profile and engine, and sample font files.

#include <cstdlib>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

#include "engine/core/DebugFlags.h"
#include "engine/graphics/BitmapFontWriter.h"
#include "engine/graphics/FontFile.h"
#include "engine/modules/Engine.h"
#include "tests/support/ScopedVariable.h"
#include "tests/support/TemporaryFolder.h"

namespace Testing
{
// A temporary working folder whose user profile lies inside it, so the save
// folder never touches the real one. The engine is made on request, after
// the test has laid out its asset folders.
class AssetFolder
{
public:
    AssetFolder() : Profile("USERPROFILE", Folder.Path() + "/profile") {}

    VantorEngine::Engine& MakeEngine()
    {
        Engine = std::make_unique<VantorEngine::Engine>(std::vector<VantorEngine::State*>(), 60,
                                                        VantorEngine::DebugFlags());
        return *Engine;
    }

    TemporaryFolder Folder;
    ScopedVariable Profile;
    std::unique_ptr<VantorEngine::Engine> Engine;
};

inline VantorEngine::FontFile::Char FontChar(std::uint32_t id, std::uint16_t x, std::uint16_t y, std::uint8_t page)
{
    VantorEngine::FontFile::Char record;
    record.Id = id;
    record.X = x;
    record.Y = y;
    record.Width = 8;
    record.Height = 16;
    record.XOffset = 1;
    record.YOffset = 2;
    record.XAdvance = 9;
    record.Page = page;
    return record;
}

// Two pages of 64 by 64 pixels; 'A' on page 0, 0xE9 on page 1 and a record
// for character 300 that must be ignored.
inline VantorEngine::FontFile TwoPageFont()
{
    VantorEngine::FontFile file;
    file.FontInfo.FontName = "Test Serif";
    file.FontCommon.LineHeight = 20;
    file.FontCommon.Base = 16;
    file.FontCommon.ScaleW = 64;
    file.FontCommon.ScaleH = 64;
    file.FontCommon.Pages = 2;
    file.PageNames = {"page 0.png", "page 1.png"};
    file.Chars = {FontChar('A', 0, 0, 0), FontChar(300, 8, 0, 0), FontChar(0xE9, 16, 32, 1)};
    return file;
}

inline std::string FontBytes(const VantorEngine::FontFile& file)
{
    std::ostringstream bytes;
    VantorEngine::BitmapFontWriter::Write(bytes, file);
    return bytes.str();
}
}
