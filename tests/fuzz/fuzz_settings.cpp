// libFuzzer target for the settings file reader: any bytes decode, and whatever was read either
// fails to encode with a reason or writes a whole file that reads and writes again. (Bytes need
// not repeat exactly: a long value's first half loses its leading spaces, so the halves of a
// damaged file can shift once.)
#include "core/settings/settings.h"
#include "core/settings/settings_records.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray file(reinterpret_cast<const char*>(data), qsizetype(size));
    tiku::Settings settings;
    settings.decode(file);
    QByteArray first;
    const tiku::FileResult r = settings.encode(&first);
    if (!r.ok) {
        if (r.error.isEmpty()) std::abort();
        return 0;
    }
    if (first.size() != tiku::kSettingsFileSize) std::abort();
    settings.decode(first);
    QByteArray second;
    if (!settings.encode(&second).ok || second.size() != tiku::kSettingsFileSize) std::abort();
    // Records that hold no long value repeat exactly (flags among them: written as -1 or 0).
    for (int record : {2, 4, 6, 17, 19, 28, 29, 30, 42, 48, 57}) {
        const int at = tiku::kSettingsRecordLength * (record - 1);
        if (first.mid(at, 6) != second.mid(at, 6)) std::abort();
    }
    return 0;
}
