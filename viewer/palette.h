// The 16 colours of the PC's text screen, in ANSI's order (1 red, 4 blue):
// 0-7 as SGR 30-37 give them, 8-15 their bright forms.
#pragma once

#include <cstdint>

struct Rgb {
  uint8_t r, g, b;
};

inline constexpr Rgb kPalette[16] = {
    {0, 0, 0},       {170, 0, 0},    {0, 170, 0},     {170, 85, 0},
    {0, 0, 170},     {170, 0, 170},  {0, 170, 170},   {170, 170, 170},
    {85, 85, 85},    {255, 85, 85},  {85, 255, 85},   {255, 255, 85},
    {85, 85, 255},   {255, 85, 255}, {85, 255, 255},  {255, 255, 255},
};
