#pragma once

#include <cstdint>
#include <vector>

// "-testcard": a fixed pattern of coloured rectangles that the graphics device draws at the
// end of every frame's rendering, over whatever the cameras drew, so that a frame's way from
// the device to a file or a window can be checked pixel for pixel. The pattern has no symmetry
// (a flipped, mirrored or shifted copy differs), its colours are exact in 8 bits per channel
// (a swapped channel differs), and one square steps sideways with every frame (a stale frame
// differs from the last one).

struct KestoTestCardRect
{
    // In the device's pixels, counted from the bottom left as the device counts them.
    int x = 0, y = 0, width = 0, height = 0;
    // Red, green, blue and alpha as 8-bit values.
    uint8_t color[4] = {0, 0, 0, 255};
};

// The card for a surface of width x height pixels at the given frame (counted from 0), in
// drawing order: the first rectangle covers the whole surface.
std::vector<KestoTestCardRect> KestoTestCardRects(int width, int height, uint64_t frame);

// The card as RGBA8 pixels with rows from the top, as a read-back frame holds them.
std::vector<uint8_t> KestoTestCardPixels(int width, int height, uint64_t frame);

// Draws the card on the current device's back buffer before whatever the render step drew
// before; the frame count starts at 0 and grows by one per drawing.
void KestoInstallTestCard();
