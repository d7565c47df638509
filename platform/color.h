#pragma once

#include <cstdint>

// A 24-bit RGB colour: bits 16-23 red, 8-15 green, 0-7 blue.
struct Color
{
    uint32_t rgb = 0;

    static Color fromRgb(uint8_t red, uint8_t green, uint8_t blue)
    {
        return Color{(uint32_t(red) << 16) | (uint32_t(green) << 8) | blue};
    }
    bool operator==(const Color& other) const { return rgb == other.rgb; }
};
