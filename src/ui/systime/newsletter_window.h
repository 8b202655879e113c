// The newsletter window: masthead, today's date, the retrieved headline, text and picture, the
// installer download and printing an image of the window.
#pragma once
#include <QWidget>
#include <functional>
#include <memory>

class QLabel;
class QPushButton;

namespace tiku {

class EventLabel;
class PrintJob;
struct Newsletter;
class TimeSyncService;
enum class TimeSyncResult;

class NewsletterWindow : public QWidget {
    Q_OBJECT
public:
    NewsletterWindow();
    void load();
    bool Form_QueryUnload();
    void HelpImg_Click();
    void Label4_DblClick();
    void DLDBtn_Click();
    // A retrieved newsletter: headline, text, picture and the download offer.
    void showNewsletter(const Newsletter& news);

    // The printer a print job goes to (the default printer); tests print to a PDF file. A
    // null printer counts as a failure to print.
    using PrinterFactory = std::function<std::unique_ptr<PrintJob>()>;
    static void SetPrinterFactory(PrinterFactory factory);

    QLabel* Label1 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* DateLbl = nullptr;
    QWidget* Line1 = nullptr;
    QLabel* HeadLbl = nullptr;
    QLabel* ParagLbl = nullptr;
    QLabel* Image1 = nullptr;
    QPushButton* DLDBtn = nullptr;
    QLabel* WaitLbl = nullptr;
    EventLabel* Label4 = nullptr;
    EventLabel* HelpImg = nullptr;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void downloadEnded();
    void downloadFinished(TimeSyncResult result);
    TimeSyncService& service_;
    bool downloading_ = false;
    QString buttonCaption_;
};

} // namespace tiku
