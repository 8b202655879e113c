#include "platform/cp1252.h"

namespace tiku {
namespace {
// 0x80..0x9F; the rest of the code page equals Latin-1. Zero marks the five unassigned bytes.
constexpr char16_t kHighRow[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

int toByte(char16_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return c;
    if (c < 0xA0 && kHighRow[c - 0x80] == 0)
        return c; // the five unassigned bytes read back as themselves
    for (int i = 0; i < 32; ++i)
        if (kHighRow[i] != 0 && kHighRow[i] == c) return 0x80 + i;
    return -1;
}
} // namespace

QString FromCp1252(const QByteArray& bytes) {
    QString s;
    s.reserve(bytes.size());
    for (char ch : bytes) {
        const auto b = static_cast<unsigned char>(ch);
        // Unassigned bytes map to the C1 control of the same value, as Windows does.
        char16_t c = b;
        if (b >= 0x80 && b < 0xA0 && kHighRow[b - 0x80] != 0) c = kHighRow[b - 0x80];
        s += QChar(c);
    }
    return s;
}

bool ToCp1252(const QString& text, QByteArray* out) {
    bool ok = true;
    out->clear();
    out->reserve(text.size());
    for (QChar qc : text) {
        const int b = toByte(qc.unicode());
        if (b < 0) {
            ok = false;
            continue;
        }
        out->append(static_cast<char>(b));
    }
    return ok;
}

bool IsCp1252(const QString& text) {
    for (QChar qc : text)
        if (toByte(qc.unicode()) < 0) return false;
    return true;
}

} // namespace tiku
