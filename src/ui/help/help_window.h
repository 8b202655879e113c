// The help viewer: one topic at a time, a one-level Back, bold text, roll-up to the button bar
// and printing. Loaded on first use and then only hidden and shown, so its state survives.
#pragma once
#include <QWidget>

class QLineEdit;
class QPushButton;

namespace tiku {

class HelpTextBox;

class HelpWindow : public QWidget {
    Q_OBJECT
public:
    HelpWindow();
    void load();
    void Form_Activate();
    void Form_Resize();

    // Shows the topic of that exact title (or the "not available" page); public for every window.
    void ShowTopic(const QString& title);
    // A help request's topic: Back will return to the topic shown now, and `title` is shown.
    void takeTopic(const QString& title);

    void TopicsCmd_Click();
    void BoldNormCmd_Click();
    void HlpBackCmd_Click();
    void HlpRollupCmd_Click();
    // Back from rolled up to the button bar, as the roll-up button does.
    void unroll() { HlpRollupCmd_Click(); }
    void PrintCmd_Click();

    // Rolled up: only the button bar is left, the roll button offers "Rolldown".
    bool IsRolledUp() const;

    QString ThisTopic;
    QString LastTopic;
    qint32 HlpHeightSet = 0;

    QWidget* HelpBtnBar = nullptr;
    QPushButton* TopicsCmd = nullptr;
    QPushButton* BoldNormCmd = nullptr;
    QPushButton* HlpBackCmd = nullptr;
    QPushButton* HlpRollupCmd = nullptr;
    QPushButton* PrintCmd = nullptr;
    QLineEdit* HelpTitleTxt = nullptr;
    QWidget* Picture1 = nullptr;
    HelpTextBox* HelpTxt = nullptr;
    QPushButton* Dummy = nullptr;

protected:
    bool event(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    void buildControls();
    bool isNormalState() const;
    QIcon programIcon() const;

    // What the Bold and Rollup buttons stand at; their captions only show it.
    struct ButtonStates {
        bool bold = false;     // the text is bold, the button offers "Normal"
        bool rolledUp = false; // only the button bar is left, the button offers "Rolldown"
    };
    ButtonStates buttons_;
    int raising_ = 0;
};

} // namespace tiku
