// libFuzzer target for the help print wrapper: any text wraps without a fault and keeps every
// printable character, in order.
#include "core/help/print_wrap.h"

#include <cstdint>
#include <cstdlib>

namespace {
QString visible(const QString& text) {
    QString out;
    for (QChar c : text)
        if (!c.isSpace()) out += c;
    return out;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    QString printed;
    for (const tiku::PrintPiece& piece : tiku::WrapHelpTextForPrint(text))
        printed += piece.text;
    if (visible(printed) != visible(text)) std::abort();
    return 0;
}
