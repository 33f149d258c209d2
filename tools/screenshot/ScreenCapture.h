#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A picture of the whole X screen, as the player sees it once a frame has been
// presented: RGB bytes, row 0 at the top.
struct ScreenPicture
{
    int Width = 0;
    int Height = 0;
    std::vector<std::uint8_t> Rgb;

    const std::uint8_t* At(int x, int y) const { return &Rgb[(static_cast<std::size_t>(y) * Width + x) * 3]; }

    // Writes the picture as a PNG file; false when it cannot.
    bool SavePng(const std::string& path) const;
};

// Takes pictures of the root window of an X display (the DISPLAY variable's
// when no name is given). It owns the connection to the display.
class ScreenCapture
{
public:
    // Throws std::runtime_error when the display cannot be opened.
    explicit ScreenCapture(const char* displayName = nullptr);
    ~ScreenCapture();
    ScreenCapture(const ScreenCapture&) = delete;
    ScreenCapture& operator=(const ScreenCapture&) = delete;

    ScreenPicture Take() const;

private:
    struct _XDisplay* Connection;
};
