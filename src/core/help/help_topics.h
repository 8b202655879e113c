// The help catalogue that ShowTopic searches: every title it knows, which titles share a text,
// which titles the topics list offers, and the texts themselves (the program's manual).
#pragma once
#include "core/help/help_topic.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace tiku {

// The whole catalogue, in the order ShowTopic tests the titles.
const std::vector<HelpTopic>& HelpCatalogue();

// The text of a title by exact, case-sensitive comparison; empty when no title matches.
QString HelpTopicText(const QString& title);

// What the viewer's text box shows for a title: a paragraph break and the text, or, for an
// unknown title, the "TOPIC NOT AVAILABLE" page.
QString HelpPageText(const QString& title);

// The text box before any topic was chosen.
QString HelpWelcomeText();

// Every title, in catalogue order; the titles the topics list offers, in catalogue order.
QStringList AllHelpTitles();
QStringList ListedHelpTitles();

// Alphabetical order of the topics list: letter case is ignored, as a reader expects.
bool TopicTitleLess(const QString& a, const QString& b);

} // namespace tiku
