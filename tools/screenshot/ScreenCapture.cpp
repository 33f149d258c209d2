/*
 * Copies the root window of an X display into packed RGB bytes and writes such a picture as a PNG.
 * Take reads the window through the connection the constructor opened, then uses ShiftOf once per
 * channel and Channel for each pixel to turn the server's pixel layout into 8-bit values. SavePng
 * works from the finished picture alone and needs no display.
 */
#include "tools/screenshot/ScreenCapture.h"

#include <stdexcept>

#include <SDL.h>
#include <SDL_image.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace
{
// The lowest set bit of a channel mask, and the channel's 8-bit value.
int ShiftOf(unsigned long mask)
{
    int shift = 0;
    // A zero mask has no set bit to stop at, so it is tested first and gives shift 0.
    while (mask != 0 && (mask & 1) == 0)
    {
        mask >>= 1;
        ++shift;
    }
    return shift;
}

// Scales a channel of any width to 0-255, rounding down: mask 0xF800 with shift 11 has 31 as its
// largest value, so 16 becomes 16 * 255 / 31 = 131. A zero mask gives 0.
std::uint8_t Channel(unsigned long pixel, unsigned long mask, int shift)
{
    const unsigned long largest = mask >> shift;
    return static_cast<std::uint8_t>(((pixel & mask) >> shift) * 255 / (largest ? largest : 1));
}
}

bool ScreenPicture::SavePng(const std::string& path) const
{
    // The surface borrows the bytes of Rgb without copying them; rows are Width * 3 bytes with no
    // padding.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(Rgb.data()), Width, Height,
                                                              24, Width * 3, SDL_PIXELFORMAT_RGB24);
    if (!surface)
        return false;
    const bool saved = IMG_SavePNG(surface, path.c_str()) == 0;
    SDL_FreeSurface(surface);
    return saved;
}

ScreenCapture::ScreenCapture(const char* displayName)
    : Connection(XOpenDisplay(displayName))
{
    if (!Connection)
        throw std::runtime_error("Cannot open the X display");
}

ScreenCapture::~ScreenCapture()
{
    XCloseDisplay(Connection);
}

ScreenPicture ScreenCapture::Take() const
{
    const Window root = DefaultRootWindow(Connection);
    XWindowAttributes attributes;
    XGetWindowAttributes(Connection, root, &attributes);
    XImage* image = XGetImage(Connection, root, 0, 0, attributes.width, attributes.height, AllPlanes, ZPixmap);
    if (!image)
        throw std::runtime_error("Cannot read the X screen");
    ScreenPicture picture;
    picture.Width = image->width;
    picture.Height = image->height;
    picture.Rgb.reserve(static_cast<std::size_t>(picture.Width) * picture.Height * 3);
    const int red = ShiftOf(image->red_mask);
    const int green = ShiftOf(image->green_mask);
    const int blue = ShiftOf(image->blue_mask);
    for (int y = 0; y < picture.Height; ++y)
        for (int x = 0; x < picture.Width; ++x)
        {
            const unsigned long pixel = XGetPixel(image, x, y);
            picture.Rgb.push_back(Channel(pixel, image->red_mask, red));
            picture.Rgb.push_back(Channel(pixel, image->green_mask, green));
            picture.Rgb.push_back(Channel(pixel, image->blue_mask, blue));
        }
    XDestroyImage(image);
    return picture;
}
