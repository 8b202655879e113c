/*
 * Loads the program's PNG pictures with format detection off, and on high-ratio screens swaps in a
 * double-size @2x file when one exists.
 */
#include "platform/own_pictures.h"

#include <QFile>
#include <QGuiApplication>
#include <QImageReader>

namespace tiku {

QImage OwnPicture(const QString& path) {
    QImageReader reader(path, "png");
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

QString OwnPicturePathFor(const QString& path, qreal devicePixelRatio) {
    if (devicePixelRatio <= 1.0 || !path.endsWith(QLatin1String(".png"))) return path;
    QString doubled = path;
    doubled.insert(doubled.size() - 4, QLatin1String("@2x"));
    return QFile::exists(doubled) ? doubled : path;
}

QPixmap OwnPixmap(const QString& path, qreal devicePixelRatio) {
    const QString chosen = OwnPicturePathFor(path, devicePixelRatio);
    QImage picture = OwnPicture(chosen);
    // Ratio 2 is set only for the @2x file, so it keeps the 1x logical size.
    if (chosen != path) picture.setDevicePixelRatio(2.0);
    return QPixmap::fromImage(picture);
}

QPixmap OwnPixmap(const QString& path) {
    return OwnPixmap(path, qGuiApp ? qGuiApp->devicePixelRatio() : 1.0);
}

} // namespace tiku
