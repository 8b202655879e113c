// How a picture on a 200 % screen was drawn, told from its pixels: an enlargement of a 100 %
// picture is made of 2 x 2 blocks of one colour, a picture drawn at full resolution is not.
#pragma once
#include <QImage>
#include <QRect>

namespace tiku::test {

struct PixelBlocks {
    int mixed = 0; // aligned 2 x 2 blocks of more than one colour
    int inked = 0; // aligned 2 x 2 blocks not all of the background colour
};

inline PixelBlocks CountPixelBlocks(const QImage& image, QRect area, QRgb background) {
    PixelBlocks counts;
    for (int y = area.top(); y + 1 <= area.bottom(); y += 2)
        for (int x = area.left(); x + 1 <= area.right(); x += 2) {
            const QRgb block[4] = {image.pixel(x, y), image.pixel(x + 1, y), image.pixel(x, y + 1),
                                   image.pixel(x + 1, y + 1)};
            bool allSame = true, allBackground = true;
            for (QRgb c : block) {
                allSame = allSame && c == block[0];
                allBackground = allBackground && c == background;
            }
            counts.mixed += !allSame;
            counts.inked += !allBackground;
        }
    return counts;
}

} // namespace tiku::test
