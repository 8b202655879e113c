#include "platform/sound.h"

#include "platform/modules.h"

#include <QFileInfo>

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
    // Loaded on the first sound only, so a silent session never loads the audio libraries.
    using Play = void(const QString&);
    if (Play* play = ModuleFunction<Play>(kSoundModule, "tiku_play_sound")) play(path);
}

void SetSoundRecorder(std::function<void(const QString&)> rec) {
    recorder() = std::move(rec);
}

} // namespace tiku
