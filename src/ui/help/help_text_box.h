// A read-only multi-line text box that hands back exactly the text it was given, CR LF pairs
// included (the editor underneath keeps plain line feeds).
#pragma once
#include <QPlainTextEdit>

namespace tiku {

class HelpTextBox : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit HelpTextBox(QWidget* parent = nullptr);

    void setText(const QString& text);
    QString text() const { return text_; }

    // Keeps the last lines and the scroll bar in view when the box reaches below the bottom of
    // its window by this many pixels.
    void setHiddenBottom(int pixels);

private:
    QString text_;
    QWidget* scrollBarSpacer_ = nullptr;
    int hiddenBottom_ = 0;
};

} // namespace tiku
