/*
 * Brings either the help window, showing a topic, or the topic list to the front, and restores a
 * minimized help window first.
 */
#include "help/help_request.h"
#include "help/HlpTopicsFrm.h"
#include "help/TKHlpFrm.h"
#include "state/forms.h"

namespace tiku {

void RequestHelp(const QString& title) {
    TKHlpFrm* help = Form<TKHlpFrm>();
    // The topic on screen becomes LastTopic before ShowTopic replaces it.
    help->LastTopic = help->ThisTopic;
    help->ShowTopic(title);
    if (help->isMinimized())
        help->showNormal();
    else
        help->show();
    help->raise();
    help->activateWindow();
}

void ShowHelpTopics() {
    HlpTopicsFrm* topics = Form<HlpTopicsFrm>();
    topics->show();
    topics->raise();
    topics->activateWindow();
}

} // namespace tiku
