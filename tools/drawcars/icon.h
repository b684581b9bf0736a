// The application icon, written both as SVG and as a PNG drawn from the same shapes.
#pragma once

#include <string>

// Writes <dir>/torvane.svg, <dir>/torvane.png (256x256) and <dir>/hicolor/<N>x<N>/torvane.png
// for N = 16, 32, 48, 64, 128; throws std::runtime_error.
void WriteIcon(const std::string& dir);
