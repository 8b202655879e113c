/*
 * Looks titles up in the help catalogue, which is built once from MakeHelpCatalogue and shared by
 * every function here. HelpPageText wraps HelpTopicText's result for the viewer and falls back to
 * a not-available page. The title lists walk the same catalogue order.
 */
#include "core/help/help_topics.h"
#include "core/help/help_texts.h"

#include <QCoreApplication>

namespace tiku {

const std::vector<HelpTopic>& HelpCatalogue() {
    // This function-local static is built on the first call; every later caller gets the same
    // vector.
    static const std::vector<HelpTopic> catalogue = MakeHelpCatalogue();
    return catalogue;
}

QString HelpTopicText(const QString& title) {
    for (const HelpTopic& topic : HelpCatalogue())
        for (const HelpTitle& t : topic.titles)
            if (t.title == title) // exact and case-sensitive
                return topic.text();
    return {};
}

QString HelpPageText(const QString& title) {
    QString text = HelpTopicText(title);
    // An unmatched title gives an empty string, so size 0 picks the fallback page. A text of four
    // characters or fewer would get it too.
    if (text.size() < 5)
        text = ParagraphBreak() + ParagraphBreak() +
               QCoreApplication::translate("HelpText", "          TOPIC NOT AVAILABLE");
    return ParagraphBreak() + text;
}

QString HelpWelcomeText() {
    return ParagraphBreak() + QCoreApplication::translate("HelpText", "Please choose a help topic");
}

QStringList AllHelpTitles() {
    QStringList titles;
    for (const HelpTopic& topic : HelpCatalogue())
        for (const HelpTitle& t : topic.titles)
            titles << t.title;
    return titles;
}

QStringList ListedHelpTitles() {
    QStringList titles;
    for (const HelpTopic& topic : HelpCatalogue())
        for (const HelpTitle& t : topic.titles)
            if (t.listed) titles << t.title;
    return titles;
}

bool TopicTitleLess(const QString& a, const QString& b) {
    const int c = a.compare(b, Qt::CaseInsensitive);
    // Titles equal apart from case fall back to case-sensitive order, so "dst" and "DST" still
    // have a strict order.
    return c != 0 ? c < 0 : a < b;
}

} // namespace tiku
