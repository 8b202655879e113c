#include "platform/sound.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QPointer>
#include <QSoundEffect>
#include <QUrl>

namespace tiku {
namespace {
std::function<void(const QString&)>& recorder() {
    static std::function<void(const QString&)> fn;
    return fn;
}
} // namespace

void PlaySoundFile(const QString& path) {
    if (path.isEmpty()) return;
    if (auto& rec = recorder()) {
        rec(path);
        return;
    }
    if (!QFileInfo(path).isFile()) return;
    // Created on the first sound only, so a silent session never loads the audio backend; owned
    // by the application, so it goes before the audio backend does at exit.
    static QPointer<QSoundEffect> effect;
    if (!effect) effect = new QSoundEffect(QCoreApplication::instance());
    effect->stop();
    effect->setSource(QUrl::fromLocalFile(path));
    effect->play();
}

void SetSoundRecorder(std::function<void(const QString&)> rec) {
    recorder() = std::move(rec);
}

} // namespace tiku
