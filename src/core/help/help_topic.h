// One topic of the help catalogue as a value: its titles and its paragraphs. Shared by the
// catalogue's texts and its lookup, so neither needs the other's header.
#pragma once
#include <QString>
#include <QStringList>
#include <vector>

namespace tiku {

// Paragraphs of a topic text are joined by this break (CR LF CR LF).
inline QString ParagraphBreak() {
    return QStringLiteral("\r\n\r\n");
}

struct HelpTitle {
    QString title;
    bool listed = false; // offered in the topics list
};

struct HelpTopic {
    std::vector<HelpTitle> titles; // one or two titles share the text
    QStringList paragraphs;
    QString text() const { return paragraphs.join(ParagraphBreak()); }
};

} // namespace tiku
