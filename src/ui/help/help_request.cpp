/*
 * RequestHelp puts the requested topic into the help viewer and brings the viewer into view;
 * ShowHelpTopics brings the topic list into view.
 */
#include "ui/help/help_request.h"
#include "state/forms.h"
#include "ui/help/help_topics_window.h"
#include "ui/help/help_window.h"

namespace tiku {

void RequestHelp(const QString& title) {
    HelpWindow* help = Form<HelpWindow>();
    help->LastTopic = help->ThisTopic;
    help->ShowTopic(title);
    // A minimised viewer needs showNormal, since show alone leaves it minimised.
    if (help->isMinimized())
        help->showNormal();
    else
        help->show();
    help->raise();
    help->activateWindow();
}

void ShowHelpTopics() {
    HelpTopicsWindow* topics = Form<HelpTopicsWindow>();
    topics->show();
    topics->raise();
    topics->activateWindow();
}

} // namespace tiku
