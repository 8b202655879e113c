/*
 * Shows the listed help titles in a sorted list under an instruction line, all placed in twips.
 * load must run after construction, because it fills the list and sets the icon, text, position
 * and size. A double-click or OK takes the selected title, asks the window requests to show that
 * help topic unrolled, and closes the window. Because WA_DeleteOnClose is set, closing also
 * deletes the window.
 */
#include "ui/help/help_topics_window.h"
#include "core/help/help_topics.h"
#include "platform/fonts.h"
#include "platform/own_pictures.h"
#include "platform/twips.h"
#include "platform/window_geometry.h"
#include "ui/common/window_requests.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>

namespace tiku {
namespace {

// The list keeps itself in alphabetical order, whatever the letter case.
class TopicItem : public QListWidgetItem {
public:
    using QListWidgetItem::QListWidgetItem;
    bool operator<(const QListWidgetItem& other) const override {
        // Sorting is on, so the list uses this comparison every time it places an item, instead of
        // QListWidgetItem's own text ordering.
        return TopicTitleLess(text(), other.text());
    }
};

} // namespace

HelpTopicsWindow::HelpTopicsWindow(WindowRequests& requests) : requests_(requests) {
    setObjectName(QStringLiteral("HlpTopicsFrm"));
    setWindowTitle(tr(" TIKU Help Topics"));
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    // Each close, including the one after a topic is chosen, deletes this window.
    setAttribute(Qt::WA_DeleteOnClose);

    instructionLabel_ = new QLabel(this);
    instructionLabel_->setObjectName(QStringLiteral("Label1"));
    instructionLabel_->setWordWrap(true);
    instructionLabel_->setGeometry(twRect(120, 75, 4230, 450));

    topicList_ = new QListWidget(this);
    topicList_->setAccessibleName(tr("Help Topics"));
    topicList_->setObjectName(QStringLiteral("TopicList"));
    topicList_->setFont(BundledFont(Face::Sans, 9.75, true));
    topicList_->setSortingEnabled(true);
    topicList_->setGeometry(twRect(120, 570, 4230, 2490));
    connect(topicList_, &QListWidget::itemDoubleClicked, this,
            [this] { openTopic(selectedTitle()); });

    okButton_ = new QPushButton(tr("&OK"), this);
    okButton_->setObjectName(QStringLiteral("SetHlpBtn"));
    okButton_->setGeometry(twRect(3270, 3150, 1080, 375));
    connect(okButton_, &QPushButton::clicked, this, &HelpTopicsWindow::onOkClicked);
}

void HelpTopicsWindow::load() {
    setWindowIcon(QIcon(OwnPixmap(QStringLiteral(":/assets/help_icon.png")))); // the viewer's
    instructionLabel_->setText(
        tr("Select a topic from the list then either double-click or click once then click OK."));
    // While a reminder is showing, this window is not made topmost.
    if (!requests_.reminderShowing()) MakeTopmost(this);
    MoveOuterTw(this, 500, 220);
    SetOuterWidthTw(this, 4560);
    SetOuterHeightTw(this, 3975);
    for (const QString& title : ListedHelpTitles())
        topicList_->addItem(new TopicItem(title));
}

QString HelpTopicsWindow::selectedTitle() const {
    const QList<QListWidgetItem*> selected = topicList_->selectedItems();
    return selected.isEmpty() ? QString() : selected.first()->text();
}

void HelpTopicsWindow::onOkClicked() {
    const QString title = selectedTitle();
    // With no selection selectedTitle returns an empty string of size 0, so OK does nothing. A
    // one-character title is refused the same way.
    if (title.size() < 2) // nothing selected
        return;
    openTopic(title);
}

void HelpTopicsWindow::openTopic(const QString& title) {
    // Closing after the request deletes this window, so nothing here may be used afterwards.
    requests_.showHelpUnrolled(title);
    close();
}

} // namespace tiku
