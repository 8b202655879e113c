// The clock settings window's DST information panel: the DST info file (or the built-in
// extract) and the search through it.
#include "core/clocks/dst_search.h"
#include "core/clocks/zone_follow.h"
#include "core/help/help_titles.h"
#include "core/settings/data_files.h"
#include "core/settings/settings.h"
#include "platform/event_controls.h"
#include "platform/own_pictures.h"
#include "platform/twips.h"
#include "ui/common/window_context.h"
#include "ui/common/window_requests.h"
#include "ui/zones/clock_settings_window.h"

#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QToolButton>

namespace tiku {

void ClockSettingsWindow::buildDstPanel() {
    DSPanel = new QWidget(this);
    DSPanel->setObjectName(QStringLiteral("DSPanel"));
    DSPanel->setGeometry(rect());
    DSPanel->setAutoFillBackground(true);

    Text1 = new QPlainTextEdit(DSPanel);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setGeometry(twRect(120, 120, 4560, 2640));
    Text1->setReadOnly(true);
    Text1->setAccessibleName(tr("DST Information"));
    Text1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Text1->viewport()->setCursor(Qt::ArrowCursor);
    Text1->viewport()->installEventFilter(this);
    QPalette pal = Text1->palette();
    pal.setColor(QPalette::Base, pal.color(QPalette::ToolTipBase));
    pal.setColor(QPalette::Text, pal.color(QPalette::ToolTipText));
    // The match stays marked while the focus is back in the search box.
    for (QPalette::ColorRole role : {QPalette::Highlight, QPalette::HighlightedText})
        pal.setColor(QPalette::Inactive, role, pal.color(QPalette::Active, role));
    Text1->setPalette(pal);
    Text1->setPlainText(DstExtract().replace(QLatin1String("\r\n"), QLatin1String("\n")));

    InstructLbl = new EventLabel(DSPanel, QStringLiteral("InstructLbl"));
    InstructLbl->setGeometry(twRect(120, 2820, 4560, 270));
    InstructLbl->setAlignment(Qt::AlignCenter);
    InstructLbl->setText(tr("To search: Enter part of the place name then click the button."));

    SearchText = new QLineEdit(DSPanel);
    SearchText->setObjectName(QStringLiteral("SearchText"));
    SearchText->setAccessibleName(tr("Search Text"));
    SearchText->setGeometry(twRect(120, 3180, 3420, 360));
    SearchText->setMaxLength(30);
    QFont bold = SearchText->font();
    bold.setBold(true);
    SearchText->setFont(bold);
    SearchText->setToolTip(tr("Text to search for."));

    Command2 = new QToolButton(DSPanel);
    Command2->setObjectName(QStringLiteral("Command2"));
    Command2->setGeometry(twRect(3630, 3150, 420, 420));
    Command2->setIcon(QIcon(OwnPixmap(QStringLiteral(":/assets/zonesearch.png"))));
    Command2->setToolTip(tr("Search"));
    Command2->setAccessibleName(tr("Search"));

    HelpImg = new EventLabel(DSPanel, QStringLiteral("HelpImg"));
    HelpImg->setGeometry(twRect(4230, 3210, 300, 300));
    HelpImg->setPixmap(OwnPixmap(QStringLiteral(":/assets/help_bubble.png")));
    HelpImg->setAlignment(Qt::AlignCenter);
    HelpImg->setToolTip(tr("Get Help About DST Info"));
    HelpImg->setAccessibleName(HelpImg->toolTip());
    HelpImg->setCursor(Qt::PointingHandCursor);

    NextChangeLbl = new EventLabel(DSPanel, QStringLiteral("NextChangeLbl"));
    NextChangeLbl->setGeometry(twRect(120, 3630, 4560, 570));
    NextChangeLbl->setAlignment(Qt::AlignCenter);
    NextChangeLbl->setWordWrap(true);

    connect(SearchText, &QLineEdit::textChanged, this, &ClockSettingsWindow::SearchText_Change);
    connect(SearchText, &QLineEdit::returnPressed, this, &ClockSettingsWindow::Command2_Click);
    connect(Command2, &QToolButton::clicked, this, &ClockSettingsWindow::Command2_Click);
    connect(HelpImg, &EventLabel::clicked, this, &ClockSettingsWindow::HelpImg_Click);
    DSPanel->hide();
}

void ClockSettingsWindow::Command1_Click() {
    const QString text = DstPanelText(ReadDstFile(DataFileForReading(QStringLiteral("dst.txt"))));
    setWindowTitle(tr("DST Information"));
    Text1->setPlainText(QString(text).replace(QLatin1String("\r\n"), QLatin1String("\n")));
    // A clock that follows a zone tells when its clocks change next.
    const QByteArray zone = FollowedZone(WindowSettings(), clockId);
    NextChangeLbl->setText(zone.isEmpty() ? QString() : NextChangeText(zone, NowInstant()));
    DSPanel->show();
    DSPanel->raise();
    SearchText->setFocus();
    playSound("a.wav");
}

void ClockSettingsWindow::ItemLabel_DblClick(int) {
    Command1_Click();
}

void ClockSettingsWindow::SearchText_Change() {
    Command2->setToolTip(tr("Search for '") + UpperSameLength(SearchText->text()) +
                         QLatin1Char('\''));
}

void ClockSettingsWindow::Command2_Click() {
    GoSeek();
    SearchText->setFocus();
}

void ClockSettingsWindow::GoSeek() {
    const QString trimmed = TrimTrailingSpaces(SearchText->text());
    if (trimmed != SearchText->text()) SearchText->setText(trimmed);
    const DstSeekResult found = GoSeekIn(Text1->toPlainText(), trimmed, DstSearch);
    switch (found.kind) {
    case DstSeekResult::TooShort:
        SearchText->setFocus();
        return;
    case DstSeekResult::NotFound:
        InstructLbl->setText(found.message);
        SearchText->setFocus();
        return;
    case DstSeekResult::Found:
        break;
    }
    // The caret goes past the match first, so that the text scrolls to show the match with
    // up to 240 characters of what follows it.
    const int end = Text1->document()->characterCount() - 1;
    QTextCursor cursor = Text1->textCursor();
    cursor.setPosition(qMin(found.start + 241, end));
    Text1->setTextCursor(cursor);
    Text1->ensureCursorVisible();
    cursor.setPosition(found.start);
    cursor.setPosition(qMin(found.start + found.length, end), QTextCursor::KeepAnchor);
    Text1->setTextCursor(cursor);
    Text1->ensureCursorVisible();
    Text1->setFocus();
    InstructLbl->clear();
    DstSearch.SearchPos = Text1->textCursor().selectionStart() + 1;
}

void ClockSettingsWindow::Text1_Click() {
    DstSearch.SearchPos = Text1->textCursor().selectionStart() + 1;
    SearchText->setFocus();
}

void ClockSettingsWindow::HelpImg_Click() {
    Requests().showHelp(kTopicDstInfoFile);
}

bool ClockSettingsWindow::eventFilter(QObject* watched, QEvent* e) {
    if (Text1 && watched == Text1->viewport() && e->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) {
        Text1_Click(); // the press has placed the caret already
    }
    return QWidget::eventFilter(watched, e);
}

} // namespace tiku
