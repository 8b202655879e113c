// One picture cut into equal cells (columns x rows), cells taken by index in reading order:
// left to right, then top to bottom. Pixels beyond the last whole cell are not part of any cell.
#pragma once
#include <QImage>

namespace tiku {

class PictureClip {
public:
    PictureClip() = default;
    PictureClip(const QImage& picture, int cols, int rows = 1);

    void setPicture(const QImage& picture);
    void setCols(int cols);
    void setRows(int rows);

    const QImage& Picture() const { return picture_; }
    int Cols() const { return cols_; }
    int Rows() const { return rows_; }
    int CellCount() const { return cols_ * rows_; }
    int CellWidth() const;
    int CellHeight() const;

    // The cell's picture; a null image for an index outside 0..CellCount()-1 or an empty picture.
    QImage GraphicCell(int index) const;

private:
    QImage picture_;
    int cols_ = 1;
    int rows_ = 1;
};

} // namespace tiku
