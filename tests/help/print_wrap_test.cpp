// The 88-character word wrap of printed help topics.
#include "core/help/help_topics.h"
#include "core/help/print_wrap.h"
#include "qt_print.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

namespace tiku {
namespace {

const QString kPB = QStringLiteral("\r\n\r\n");

struct WrapCase {
    const char* name;
    QString helpText;
    std::vector<std::pair<QString, bool>> pieces; // text, raise after
};

std::vector<std::pair<QString, bool>> wrapped(const QString& helpText) {
    std::vector<std::pair<QString, bool>> out;
    for (const PrintPiece& p : WrapHelpTextForPrint(helpText))
        out.emplace_back(p.text, p.raiseAfter);
    return out;
}

TEST(PrintWrap, Cases) {
    const QString x86(86, QLatin1Char('x'));
    const QString x85(85, QLatin1Char('x'));
    const QString a40(40, QLatin1Char('a'));
    const std::vector<WrapCase> cases = {
        // No blank at or after character 88: everything goes out in one piece.
        {"short text", kPB + QStringLiteral("Short text."), {{kPB + "Short text.", false}}},
        {"long word",
         kPB + QString(120, QLatin1Char('w')),
         {{kPB + QString(120, QLatin1Char('w')), false}}},
        // The leading break is a piece of its own; a line breaks at the first blank at or
        // after character 88 and the next one starts with the word after it.
        {"wrap", kPB + x86 + " yyyy zzz", {{kPB, true}, {x86, false}, {"yyyy zzz", false}}},
        // A paragraph that ends before the wrap point takes its break along; a rest without a
        // blank at or after character 88 is printed whole.
        {"paragraph",
         kPB + "Short one." + kPB + a40 + " " + a40 + " " + a40,
         {{kPB, true}, {"Short one." + kPB, true}, {a40 + " " + a40 + " " + a40, false}}},
        // Two blanks meeting at the wrap point: the next word keeps its first letter.
        {"double blank",
         kPB + x85 + "  word rest",
         {{kPB, true}, {x85 + " ", false}, {"word rest", false}}},
    };
    for (const WrapCase& c : cases)
        EXPECT_EQ(wrapped(c.helpText), c.pieces) << c.name;
}

// Over the whole manual: no word is lost, doubled or cut, and lines break at the first
// blank from character 88 on (or at a paragraph end).
TEST(PrintWrap, EveryTopicPrintsAllItsWords) {
    const QRegularExpression space(QStringLiteral("\\s+"));
    for (const QString& title : AllHelpTitles()) {
        const QString text = HelpPageText(title);
        QStringList printed;
        for (const PrintPiece& piece : WrapHelpTextForPrint(text)) {
            EXPECT_FALSE(piece.text.startsWith(QLatin1Char(' '))) << title.toStdString();
            for (const QString& line : PrintedLines(piece.text)) {
                const QStringList words = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
                if (!words.isEmpty()) {
                    EXPECT_LT(line.size() - words.last().size(), 88) << line.toStdString();
                }
            }
            printed << piece.text;
        }
        EXPECT_EQ(printed.join(QLatin1Char(' ')).split(space, Qt::SkipEmptyParts),
                  text.split(space, Qt::SkipEmptyParts))
            << title.toStdString();
    }
}

} // namespace
} // namespace tiku
