/*
 * Cuts a picture into a grid of equal cells and returns one as a copy; cell sizes round down, so
 * leftover right and bottom pixels fall in no cell.
 */
#include "platform/picture_clip.h"

#include <QtGlobal>

namespace tiku {

PictureClip::PictureClip(const QImage& picture, int cols, int rows) : picture_(picture) {
    setCols(cols);
    setRows(rows);
}

void PictureClip::setPicture(const QImage& picture) {
    picture_ = picture;
}

// At least one cell each way, so that a cell size is always defined.
void PictureClip::setCols(int cols) {
    cols_ = qMax(1, cols);
}
void PictureClip::setRows(int rows) {
    rows_ = qMax(1, rows);
}

int PictureClip::CellWidth() const {
    return picture_.width() / cols_;
}
int PictureClip::CellHeight() const {
    return picture_.height() / rows_;
}

QImage PictureClip::GraphicCell(int index) const {
    const int w = CellWidth(), h = CellHeight();
    if (index < 0 || index >= CellCount() || w == 0 || h == 0) return {};
    // Index 5 with 4 columns of 10x8 cells is column 1, row 1, copied from (10, 8).
    return picture_.copy((index % cols_) * w, (index / cols_) * h, w, h);
}

} // namespace tiku
