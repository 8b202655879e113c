#include "platform/own_pictures.h"

#include <QImageReader>

namespace tiku {

QImage OwnPicture(const QString& path) {
    QImageReader reader(path, "png");
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

QPixmap OwnPixmap(const QString& path) {
    return QPixmap::fromImage(OwnPicture(path));
}

} // namespace tiku
