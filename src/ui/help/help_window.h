// The help viewer (the classic TKHlpFrm): one topic at a time, a one-level Back, bold text, roll-up
// to the button bar and printing. Loaded on first use and then only hidden and shown, so its state
// survives.
#pragma once
#include <QWidget>

class QLineEdit;
class QPushButton;

namespace tiku {

class HelpTextBox;

class WindowRequests;

class HelpWindow : public QWidget {
    Q_OBJECT
public:
    explicit HelpWindow(WindowRequests& requests);
    void load();

    // A help request's topic: Back will return to the topic shown now, and `title` is shown (or
    // the "not available" page when no topic has that exact title).
    void takeTopic(const QString& title);
    // Back from rolled up to the button bar, as the roll-down button does.
    void unroll();
    // Rolled up: only the button bar is left, the roll button offers "Rolldown".
    bool isRolledUp() const { return buttons_.rolledUp; }
    // The topic Back returns to; no control shows it until Back is pressed.
    const QString& previousTopic() const { return previousTopic_; }

protected:
    bool event(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    void buildControls();
    bool isNormalState() const;
    QIcon programIcon() const;
    void showTopic(const QString& title);
    void showTopicList();
    void toggleBold();
    void goBack();
    void toggleRolledUp();
    void printTopic();
    // Activated: restored, rolled down and in the top band.
    void comeForward();
    // The controls follow the window's size, and the size keeps its minimum.
    void layOut();

    WindowRequests& requests_;

    QWidget* buttonBar_ = nullptr;
    QPushButton* topicsButton_ = nullptr;
    QPushButton* boldButton_ = nullptr;
    QPushButton* backButton_ = nullptr;
    QPushButton* rollButton_ = nullptr;
    QPushButton* printButton_ = nullptr;
    QLineEdit* titleBox_ = nullptr;
    QWidget* titleFiller_ = nullptr;
    HelpTextBox* textBox_ = nullptr;
    QPushButton* focusSink_ = nullptr;

    QString topic_;
    QString previousTopic_;
    qint32 unrolledHeightTw_ = 0; // the height the window rolls down to

    // What the Bold and Rollup buttons stand at; their captions only show it.
    struct ButtonStates {
        bool bold = false;     // the text is bold, the button offers "Normal"
        bool rolledUp = false; // only the button bar is left, the button offers "Rolldown"
    };
    ButtonStates buttons_;
    int raising_ = 0;
};

} // namespace tiku
