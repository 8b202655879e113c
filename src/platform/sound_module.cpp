// The sound module (libtikupage-sound.so): wave playback through Qt Multimedia.
#include "platform/modules.h"

#include <QCoreApplication>
#include <QPointer>
#include <QSoundEffect>
#include <QUrl>

TIKU_MODULE_ENTRY void tiku_play_sound(const QString& path) {
    // Owned by the application, so it goes before the audio backend does at exit.
    static QPointer<QSoundEffect> effect;
    if (!effect) effect = new QSoundEffect(QCoreApplication::instance());
    effect->stop();
    effect->setSource(QUrl::fromLocalFile(path));
    effect->play();
}
