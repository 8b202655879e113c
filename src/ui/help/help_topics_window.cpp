#include "ui/help/help_topics_window.h"
#include "core/help/help_topics.h"
#include "platform/fonts.h"
#include "platform/own_pictures.h"
#include "platform/twips.h"
#include "platform/window_geometry.h"
#include "ui/common/window_context.h"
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
        return TopicTitleLess(text(), other.text());
    }
};

} // namespace

HelpTopicsWindow::HelpTopicsWindow() {
    setObjectName(QStringLiteral("HlpTopicsFrm"));
    setWindowTitle(tr(" TIKU Help Topics"));
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setAttribute(Qt::WA_DeleteOnClose);

    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    Label1->setGeometry(twRect(120, 75, 4230, 450));

    TopicList = new QListWidget(this);
    TopicList->setAccessibleName(tr("Help Topics"));
    TopicList->setObjectName(QStringLiteral("TopicList"));
    TopicList->setFont(BundledFont(Face::Sans, 9.75, true));
    TopicList->setSortingEnabled(true);
    TopicList->setGeometry(twRect(120, 570, 4230, 2490));
    connect(TopicList, &QListWidget::itemDoubleClicked, this,
            &HelpTopicsWindow::TopicList_DblClick);

    SetHlpBtn = new QPushButton(tr("&OK"), this);
    SetHlpBtn->setObjectName(QStringLiteral("SetHlpBtn"));
    SetHlpBtn->setGeometry(twRect(3270, 3150, 1080, 375));
    connect(SetHlpBtn, &QPushButton::clicked, this, &HelpTopicsWindow::SetHlpBtn_Click);
}

void HelpTopicsWindow::load() {
    setWindowIcon(QIcon(OwnPixmap(QStringLiteral(":/assets/help_icon.png")))); // the viewer's
    Label1->setText(
        tr("Select a topic from the list then either double-click or click once then click OK."));
    if (!Requests().reminderShowing()) MakeTopmost(this);
    MoveOuterTw(this, 500, 220);
    SetOuterWidthTw(this, 4560);
    SetOuterHeightTw(this, 3975);
    for (const QString& title : ListedHelpTitles())
        TopicList->addItem(new TopicItem(title));
}

QString HelpTopicsWindow::selectedTitle() const {
    const QList<QListWidgetItem*> selected = TopicList->selectedItems();
    return selected.isEmpty() ? QString() : selected.first()->text();
}

void HelpTopicsWindow::SetHlpBtn_Click() {
    const QString title = selectedTitle();
    if (title.size() < 2) // nothing selected
        return;
    openTopic(title);
}

void HelpTopicsWindow::TopicList_DblClick() {
    openTopic(selectedTitle());
}

void HelpTopicsWindow::openTopic(const QString& title) {
    Requests().showHelpUnrolled(title);
    close();
}

} // namespace tiku
