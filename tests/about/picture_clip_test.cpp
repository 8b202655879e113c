// One picture cut into equal cells.
#include "platform/picture_clip.h"

#include <QColor>
#include <gtest/gtest.h>

namespace tiku {
namespace {

// 3 columns x 2 rows of 4 x 5 cells, each filled with its own index as red; one spare pixel
// column and row beyond the last whole cells.
QImage numberedCells() {
    QImage img(3 * 4 + 1, 2 * 5 + 1, QImage::Format_RGB32);
    img.fill(Qt::white);
    for (int i = 0; i < 6; ++i)
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 4; ++x)
                img.setPixelColor((i % 3) * 4 + x, (i / 3) * 5 + y, QColor(i * 40, 0, 0));
    return img;
}

TEST(PictureClip, CellsAreTakenInReadingOrder) {
    const PictureClip clip(numberedCells(), 3, 2);
    EXPECT_EQ(clip.CellCount(), 6);
    EXPECT_EQ(clip.CellWidth(), 4);
    EXPECT_EQ(clip.CellHeight(), 5);
    for (int i = 0; i < 6; ++i) {
        const QImage cell = clip.GraphicCell(i);
        ASSERT_EQ(cell.size(), QSize(4, 5)) << i;
        EXPECT_EQ(cell.pixelColor(0, 0), QColor(i * 40, 0, 0)) << i;
        EXPECT_EQ(cell.pixelColor(3, 4), QColor(i * 40, 0, 0)) << i;
    }
}

TEST(PictureClip, OutOfRangeOrEmptyGivesNoPicture) {
    const PictureClip clip(numberedCells(), 3, 2);
    EXPECT_TRUE(clip.GraphicCell(-1).isNull());
    EXPECT_TRUE(clip.GraphicCell(6).isNull());
    EXPECT_TRUE(PictureClip().GraphicCell(0).isNull());
    // Zero cells each way is taken as one.
    const PictureClip whole(numberedCells(), 0, 0);
    EXPECT_EQ(whole.GraphicCell(0).size(), numberedCells().size());
}

TEST(PictureClip, TheGlobeStripHasTwelveDifferentSquareFrames) {
    const PictureClip globe(QImage(QStringLiteral(":/assets/globe.png")), 12, 1);
    ASSERT_EQ(globe.CellWidth(), globe.CellHeight());
    for (int i = 0; i < 12; ++i)
        EXPECT_NE(globe.GraphicCell(i), globe.GraphicCell((i + 1) % 12)) << i;
}

} // namespace
} // namespace tiku
