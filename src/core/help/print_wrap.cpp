#include "core/help/print_wrap.h"

#include <QStringList>

namespace tiku {
namespace {

constexpr int kWrapAt = 88;

// Only blanks count as leading space, not line breaks.
QString withoutLeadingBlanks(const QString& s) {
    qsizetype i = 0;
    while (i < s.size() && s.at(i) == QLatin1Char(' '))
        ++i;
    return s.mid(i);
}

} // namespace

std::vector<PrintPiece> WrapHelpTextForPrint(const QString& helpText) {
    // Positions below are 1-based, as the wrap rule counts characters; character 1 of b is
    // never printed (the leading blank, or the last character of the line before).
    QString b = QLatin1Char(' ') + helpText;
    std::vector<PrintPiece> pieces;
    for (;;) {
        qsizetype p = b.indexOf(QLatin1Char(' '), kWrapAt - 1) + 1;
        if (p == 0) break;
        const qsizetype c = b.left(p).indexOf(QLatin1Char('\r')) + 1;
        if (c > 1) p = c + 4; // run on through the paragraph break
        pieces.push_back({withoutLeadingBlanks(b.mid(1, p - 2)), c > 1});
        // The next round starts at character p - 1. When that character is itself a blank
        // (two blanks meet at the wrap point), dropping the leading blanks would make the first
        // letter of the next word the unprinted character 1, so one blank is kept in its place.
        const QString rest = b.mid(p - 2);
        const bool blankAtJoin = rest.startsWith(QLatin1Char(' '));
        b = withoutLeadingBlanks(rest);
        if (blankAtJoin) b.prepend(QLatin1Char(' '));
        if (b.size() < kWrapAt) break;
    }
    pieces.push_back({withoutLeadingBlanks(b.mid(1)), false});
    return pieces;
}

QStringList PrintedLines(const QString& piece) {
    return piece.split(QStringLiteral("\r\n"));
}

} // namespace tiku
