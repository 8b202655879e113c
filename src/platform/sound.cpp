#include "platform/sound.h"

#include <QFileInfo>
#include <QSoundEffect>
#include <QUrl>
#include <memory>

namespace tiku {
namespace {
std::function<void(const QString&)>& recorder() {
    static std::function<void(const QString&)> fn;
    return fn;
}
} // namespace

void PlaySoundFile(const QString& path) {
    if (path.isEmpty())
        return;
    if (auto& rec = recorder()) {
        rec(path);
        return;
    }
    if (!QFileInfo(path).isFile())
        return;
    // Created on the first sound only, so a silent session never loads the audio backend.
    static std::unique_ptr<QSoundEffect> effect;
    if (!effect)
        effect = std::make_unique<QSoundEffect>();
    effect->stop();
    effect->setSource(QUrl::fromLocalFile(path));
    effect->play();
}

void SetSoundRecorder(std::function<void(const QString&)> rec) { recorder() = std::move(rec); }

} // namespace tiku
