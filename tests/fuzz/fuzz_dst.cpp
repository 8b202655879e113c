// libFuzzer target for "dst.txt" and its search: any file reads without a fault, and a search
// only ever reports a match inside the text.
#include "core/clocks/dst_search.h"

#include <QFile>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static QTemporaryDir dir;
    if (size < 1) return 0;
    const int searchLength = data[0] % 8;
    if (size < size_t(1 + searchLength)) return 0;
    const QString search =
        QString::fromLatin1(reinterpret_cast<const char*>(data + 1), searchLength).trimmed();
    const QString path = dir.filePath(QStringLiteral("dst.txt"));
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 0;
    f.write(reinterpret_cast<const char*>(data + 1 + searchLength),
            qint64(size - 1 - searchLength));
    f.close();

    const QString text = tiku::DstPanelText(tiku::ReadDstFile(path));
    tiku::DstSearchState state;
    for (int i = 0; i < 3; ++i) {
        const tiku::DstSeekResult r = tiku::GoSeekIn(text, search, state);
        if (r.kind == tiku::DstSeekResult::Found &&
            (r.start < 0 || r.length <= 0 || r.start + r.length > text.size()))
            std::abort();
    }
    return 0;
}
