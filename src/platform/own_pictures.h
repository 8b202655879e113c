// The program's own pictures, compiled into its resources. They are all PNG, so they are read
// with Qt's built-in PNG reader alone: asking the image format plugins (gif, ico, jpeg) whether
// they know a picture would load each of them while the strip starts.
#pragma once
#include <QImage>
#include <QPixmap>
#include <QString>

namespace tiku {

// The picture at `path` (":/assets/..."); a null image when it is missing or not a PNG.
QImage OwnPicture(const QString& path);
QPixmap OwnPixmap(const QString& path);

} // namespace tiku
