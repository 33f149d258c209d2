#pragma once

#include "game/states/Screen.h"

// The studio's logo, shown first; leaves after a few seconds or at once on
// any key or click.
class OrlmarkLogo : public Screen
{
public:
    OrlmarkLogo();

    void Initialize() override;
    void Update() override;

private:
    static constexpr double ShowSeconds = 3.0;

    double Shown = 0.0;
};
