/*
 * Keeps the caller's text verbatim in text_ while the editor shows a copy with plain line feeds,
 * and pads the bottom of the view and scroll bar when the box reaches below its window.
 */
#include "ui/help/help_text_box.h"

#include <QScrollBar>

namespace tiku {

HelpTextBox::HelpTextBox(QWidget* parent) : QPlainTextEdit(parent) {
    setReadOnly(true);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
}

void HelpTextBox::setText(const QString& text) {
    text_ = text;
    QString shown = text;
    // CR LF pairs go first, so each pair becomes one line feed rather than two; any lone CR left
    // after that becomes a line feed too.
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    setPlainText(shown);
}

void HelpTextBox::setHiddenBottom(int pixels) {
    pixels = qMax(0, pixels);
    if (pixels == hiddenBottom_) return;
    hiddenBottom_ = pixels;
    // The bottom margin and a spacer of the same height under the scroll bar keep both clear of
    // the hidden strip; a value of zero or less removes them.
    setViewportMargins(0, 0, 0, pixels);
    if (!scrollBarSpacer_) {
        scrollBarSpacer_ = new QWidget(this);
        addScrollBarWidget(scrollBarSpacer_, Qt::AlignBottom);
    }
    scrollBarSpacer_->setFixedHeight(pixels);
    scrollBarSpacer_->setVisible(pixels > 0);
}

} // namespace tiku
