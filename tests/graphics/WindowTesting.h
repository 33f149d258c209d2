#pragma once

// A hidden SDL window with an OpenGL context, current while a test runs, and
// image files for the tests to load: surfaces in several pixel layouts saved
// as PNG or BMP, and grey PNGs written by hand (SDL cannot save those).

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <GL/gl.h>
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include "tests/graphics/AssetTesting.h"

namespace Testing
{
class HiddenWindowFixture : public ::testing::Test
{
protected:
    HiddenWindowFixture()
    {
        SDL_InitSubSystem(SDL_INIT_VIDEO);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
        Window = SDL_CreateWindow("test", 0, 0, 16, 16, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        Context = Window ? SDL_GL_CreateContext(Window) : nullptr;
    }

    ~HiddenWindowFixture() override
    {
        // Textures are deleted with the engine while the context still exists.
        Assets.Engine.reset();
        SDL_GL_DeleteContext(Context);
        SDL_DestroyWindow(Window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    void SetUp() override
    {
        ASSERT_NE(Context, nullptr) << SDL_GetError();
    }

    AssetFolder Assets;
    SDL_Window* Window = nullptr;
    SDL_GLContext Context = nullptr;
};

// The pixels of a texture as R,G,B,A bytes, first row first.
inline std::vector<std::uint8_t> TexturePixels(unsigned id, int width, int height)
{
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glBindTexture(GL_TEXTURE_2D, id);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glBindTexture(GL_TEXTURE_2D, 0);
    return pixels;
}

inline GLint TextureFormat(unsigned id)
{
    GLint format = 0;
    glBindTexture(GL_TEXTURE_2D, id);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_INTERNAL_FORMAT, &format);
    glBindTexture(GL_TEXTURE_2D, 0);
    return format;
}

// A surface of the given layout filled with colours, R,G,B,A per pixel.
inline SDL_Surface* MakeSurface(Uint32 layout, int width, int height, const std::vector<SDL_Color>& colours)
{
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 0, layout);
    if (SDL_ISPIXELFORMAT_INDEXED(layout))
        SDL_SetPaletteColors(surface->format->palette, colours.data(), 0, static_cast<int>(colours.size()));
    for (int i = 0; i < width * height; ++i)
    {
        const SDL_Color& c = colours[i];
        const Uint32 value = SDL_ISPIXELFORMAT_INDEXED(layout) ? static_cast<Uint32>(i)
                                                                : SDL_MapRGBA(surface->format, c.r, c.g, c.b, c.a);
        auto* row = static_cast<Uint8*>(surface->pixels) + (i / width) * surface->pitch;
        SDL_memcpy(row + (i % width) * surface->format->BytesPerPixel, &value, surface->format->BytesPerPixel);
    }
    return surface;
}

inline void AppendU32(std::string& out, std::uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<char>(value >> shift & 0xFF));
}

inline std::uint32_t Crc32(const std::string& bytes)
{
    std::uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char byte : bytes)
    {
        crc ^= byte;
        for (int bit = 0; bit < 8; ++bit)
            crc = crc & 1 ? (crc >> 1) ^ 0xEDB88320u : crc >> 1;
    }
    return ~crc;
}

inline void AppendChunk(std::string& png, const std::string& type, const std::string& data)
{
    AppendU32(png, static_cast<std::uint32_t>(data.size()));
    png += type + data;
    AppendU32(png, Crc32(type + data));
}

// An 8-bit grey PNG, its image data in one stored (uncompressed) block.
inline void WriteGreyPng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& grey)
{
    std::string header;
    AppendU32(header, width);
    AppendU32(header, height);
    header += std::string("\x08\x00\x00\x00\x00", 5);
    std::string raw;
    for (int row = 0; row < height; ++row)
    {
        raw.push_back(0);
        raw.append(grey.begin() + row * width, grey.begin() + (row + 1) * width);
    }
    std::uint32_t a = 1, b = 0;
    for (unsigned char byte : raw)
    {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    const auto length = static_cast<std::uint16_t>(raw.size());
    std::string data = "\x78\x01\x01";
    data += {static_cast<char>(length & 0xFF), static_cast<char>(length >> 8),
             static_cast<char>(~length & 0xFF), static_cast<char>((~length >> 8) & 0xFF)};
    data += raw;
    AppendU32(data, b << 16 | a);
    std::string png = "\x89PNG\r\n\x1a\n";
    AppendChunk(png, "IHDR", header);
    AppendChunk(png, "IDAT", data);
    AppendChunk(png, "IEND", "");
    std::ofstream(path, std::ios::binary) << png;
}

// A plain RGBA PNG of one colour; its folder is made when missing.
inline void WriteImage(const std::string& path, int width, int height)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    SDL_Surface* surface = MakeSurface(SDL_PIXELFORMAT_RGBA32, width, height,
                                       std::vector<SDL_Color>(width * height, SDL_Color{200, 100, 50, 255}));
    IMG_SavePNG(surface, path.c_str());
    SDL_FreeSurface(surface);
}
}
