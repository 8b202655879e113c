// The list of help topics (the classic HlpTopicsFrm): choosing one opens it in the help viewer.
#pragma once
#include <QWidget>

class QLabel;
class QListWidget;
class QPushButton;

namespace tiku {

class WindowRequests;

class HelpTopicsWindow : public QWidget {
    Q_OBJECT
public:
    explicit HelpTopicsWindow(WindowRequests& requests);
    void load();

private:
    QString selectedTitle() const;
    void onOkClicked();
    void openTopic(const QString& title);

    WindowRequests& requests_;
    QLabel* instructionLabel_ = nullptr;
    QListWidget* topicList_ = nullptr;
    QPushButton* okButton_ = nullptr;
};

} // namespace tiku
