// How every window opens help. Titles are the exact catalogue titles of help/help_titles.h.
#pragma once
#include <QString>

namespace tiku {

// The help request: the viewer's LastTopic takes its ThisTopic, the topic is shown and the
// viewer is brought into view (loading it on first use).
void RequestHelp(const QString& title);

// Opens the list of help topics (the pop-up menu's "Get Help", the clock window's help clicks).
void ShowHelpTopics();

} // namespace tiku
