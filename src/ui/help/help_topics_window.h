// The list of help topics: choosing one opens it in the help viewer.
#pragma once
#include <QWidget>

class QLabel;
class QListWidget;
class QPushButton;

namespace tiku {

class HelpTopicsWindow : public QWidget {
    Q_OBJECT
public:
    HelpTopicsWindow();
    void load();

    void SetHlpBtn_Click();
    void TopicList_DblClick();

    QLabel* Label1 = nullptr;
    QListWidget* TopicList = nullptr;
    QPushButton* SetHlpBtn = nullptr;

private:
    QString selectedTitle() const;
    void openTopic(const QString& title);
};

} // namespace tiku
