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

// The picture to draw on a screen of this device pixel ratio: above 1, the twice-as-large
// drawing beside it ("name@2x.png") where there is one, else `path` itself.
QString OwnPicturePathFor(const QString& path, qreal devicePixelRatio);

// The picture for the screens the program shows (the application's device pixel ratio):
// a "@2x" picture carries ratio 2, so it takes the same logical size as the 1x one.
QPixmap OwnPixmap(const QString& path);
QPixmap OwnPixmap(const QString& path, qreal devicePixelRatio);

} // namespace tiku
