#pragma once

// Dear ImGui's SDL2 binding, whichever name the installed ImGui gives its
// header: imgui_impl_sdl.h up to 1.88, imgui_impl_sdl2.h from 1.89 on. Its
// functions are ImGui_ImplSDL2_* in both.
#if __has_include(<backends/imgui_impl_sdl2.h>)
#include <backends/imgui_impl_sdl2.h>
#else
#include <backends/imgui_impl_sdl.h>
#endif
