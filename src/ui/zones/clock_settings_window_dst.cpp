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
#include "ui/common/window_requests.h"
#include "ui/zones/clock_settings_window.h"

#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QToolButton>

namespace tiku {

// Builds the DST panel over the whole window as it is at build time, filled with the built-in
// extract and left hidden. Left-button releases on the text's viewport reach onDstTextClicked
// through this window's eventFilter.
void ClockSettingsWindow::buildDstPanel() {
    dstPanel_ = new QWidget(this);
    dstPanel_->setObjectName(QStringLiteral("DSPanel"));
    dstPanel_->setGeometry(rect());
    dstPanel_->setAutoFillBackground(true);

    dstText_ = new QPlainTextEdit(dstPanel_);
    dstText_->setObjectName(QStringLiteral("Text1"));
    dstText_->setGeometry(twRect(120, 120, 4560, 2640));
    dstText_->setReadOnly(true);
    dstText_->setAccessibleName(tr("DST Information"));
    dstText_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    dstText_->viewport()->setCursor(Qt::ArrowCursor);
    dstText_->viewport()->installEventFilter(this);
    // Tooltip colours set the text apart from the settings view it covers.
    QPalette pal = dstText_->palette();
    pal.setColor(QPalette::Base, pal.color(QPalette::ToolTipBase));
    pal.setColor(QPalette::Text, pal.color(QPalette::ToolTipText));
    // The match stays marked while the focus is back in the search box.
    for (QPalette::ColorRole role : {QPalette::Highlight, QPalette::HighlightedText})
        pal.setColor(QPalette::Inactive, role, pal.color(QPalette::Active, role));
    dstText_->setPalette(pal);
    // Each CRLF becomes a single LF, so every line break is one character in the shown text.
    dstText_->setPlainText(DstExtract().replace(QLatin1String("\r\n"), QLatin1String("\n")));

    searchStatusLabel_ = new EventLabel(dstPanel_, QStringLiteral("InstructLbl"));
    searchStatusLabel_->setGeometry(twRect(120, 2820, 4560, 270));
    searchStatusLabel_->setAlignment(Qt::AlignCenter);
    searchStatusLabel_->setText(
        tr("To search: Enter part of the place name then click the button."));

    searchBox_ = new QLineEdit(dstPanel_);
    searchBox_->setObjectName(QStringLiteral("SearchText"));
    searchBox_->setAccessibleName(tr("Search Text"));
    searchBox_->setGeometry(twRect(120, 3180, 3420, 360));
    // Up to 30 characters can be typed.
    searchBox_->setMaxLength(30);
    QFont bold = searchBox_->font();
    bold.setBold(true);
    searchBox_->setFont(bold);
    searchBox_->setToolTip(tr("Text to search for."));

    searchButton_ = new QToolButton(dstPanel_);
    searchButton_->setObjectName(QStringLiteral("Command2"));
    searchButton_->setGeometry(twRect(3630, 3150, 420, 420));
    searchButton_->setIcon(QIcon(OwnPixmap(QStringLiteral(":/assets/zonesearch.png"))));
    searchButton_->setToolTip(tr("Search"));
    searchButton_->setAccessibleName(tr("Search"));

    auto* helpPicture = new EventLabel(dstPanel_, QStringLiteral("HelpImg"));
    helpPicture->setGeometry(twRect(4230, 3210, 300, 300));
    helpPicture->setPixmap(OwnPixmap(QStringLiteral(":/assets/help_bubble.png")));
    helpPicture->setAlignment(Qt::AlignCenter);
    helpPicture->setToolTip(tr("Get Help About DST Info"));
    helpPicture->setAccessibleName(helpPicture->toolTip());
    helpPicture->setCursor(Qt::PointingHandCursor);

    nextChangeLabel_ = new EventLabel(dstPanel_, QStringLiteral("NextChangeLbl"));
    nextChangeLabel_->setGeometry(twRect(120, 3630, 4560, 570));
    nextChangeLabel_->setAlignment(Qt::AlignCenter);
    nextChangeLabel_->setWordWrap(true);

    // textChanged also fires for seek's own setText, so the button's tooltip follows the trimmed
    // text too.
    connect(searchBox_, &QLineEdit::textChanged, this, &ClockSettingsWindow::onSearchTextEdited);
    connect(searchBox_, &QLineEdit::returnPressed, this, &ClockSettingsWindow::onSearchClicked);
    connect(searchButton_, &QToolButton::clicked, this, &ClockSettingsWindow::onSearchClicked);
    connect(helpPicture, &EventLabel::clicked, this, &ClockSettingsWindow::showDstFileHelp);
    dstPanel_->hide();
}

void ClockSettingsWindow::showDstPanel() {
    // The info file is read again each time the panel opens, and it replaces whatever text was
    // shown before.
    const QString text = DstPanelText(ReadDstFile(DataFileForReading(QStringLiteral("dst.txt"))));
    setWindowTitle(tr("DST Information"));
    dstText_->setPlainText(QString(text).replace(QLatin1String("\r\n"), QLatin1String("\n")));
    // A clock that follows a zone tells when its clocks change next.
    const QByteArray zone = FollowedZone(settings_, clock_);
    // An empty zone means the clock follows none, and the label is cleared.
    nextChangeLabel_->setText(zone.isEmpty() ? QString() : NextChangeText(zone, NowInstant()));
    dstPanel_->show();
    dstPanel_->raise();
    searchBox_->setFocus();
    playSound("a.wav");
}

void ClockSettingsWindow::onSearchTextEdited() {
    // The tooltip quotes the search text in upper case, at the same length.
    searchButton_->setToolTip(tr("Search for '") + UpperSameLength(searchBox_->text()) +
                              QLatin1Char('\''));
}

void ClockSettingsWindow::onSearchClicked() {
    // The focus goes back to the search box even after a match has focused the text. The match
    // stays visible only because of the inactive highlight colours copied in buildDstPanel.
    seek();
    searchBox_->setFocus();
}

void ClockSettingsWindow::seek() {
    const QString trimmed = TrimTrailingSpaces(searchBox_->text());
    // The trimmed text is written back only when it differs, so the box shows what was really
    // searched.
    if (trimmed != searchBox_->text()) searchBox_->setText(trimmed);
    // The search begins where dstSearch_ says, so repeated clicks walk through the text.
    const DstSeekResult found = GoSeekIn(dstText_->toPlainText(), trimmed, dstSearch_);
    switch (found.kind) {
    // Too short a search text shows no message, and the status label keeps what it had.
    case DstSeekResult::TooShort:
        searchBox_->setFocus();
        return;
    case DstSeekResult::NotFound:
        searchStatusLabel_->setText(found.message);
        searchBox_->setFocus();
        return;
    case DstSeekResult::Found:
        break;
    }
    // The caret goes past the match first, so that the text scrolls to show the match with
    // up to 240 characters of what follows it.
    const int end = dstText_->document()->characterCount() - 1;
    QTextCursor cursor = dstText_->textCursor();
    cursor.setPosition(qMin(found.start + 241, end));
    dstText_->setTextCursor(cursor);
    dstText_->ensureCursorVisible();
    // Then the match itself is selected, clipped to end, and scrolled into view.
    cursor.setPosition(found.start);
    cursor.setPosition(qMin(found.start + found.length, end), QTextCursor::KeepAnchor);
    dstText_->setTextCursor(cursor);
    dstText_->ensureCursorVisible();
    dstText_->setFocus();
    searchStatusLabel_->clear();
    // The next search starts from the match's start plus one, so a match at 10 gives 11.
    dstSearch_.SearchPos = dstText_->textCursor().selectionStart() + 1;
}

void ClockSettingsWindow::onDstTextClicked() {
    // A click in the text makes the next search start just after the caret the press placed.
    dstSearch_.SearchPos = dstText_->textCursor().selectionStart() + 1;
    searchBox_->setFocus();
}

void ClockSettingsWindow::showDstFileHelp() {
    requests_.showHelp(kTopicDstInfoFile);
}

// Only left releases on the text's viewport are acted on. Every event still goes on to QWidget, so
// nothing is swallowed.
bool ClockSettingsWindow::eventFilter(QObject* watched, QEvent* e) {
    if (dstText_ && watched == dstText_->viewport() && e->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) {
        onDstTextClicked(); // the press has placed the caret already
    }
    return QWidget::eventFilter(watched, e);
}

} // namespace tiku
