// The newsletter window: masthead, today's date, the retrieved headline, text and picture, the
// installer download and printing an image of the window.
#pragma once
#include <QWidget>
#include <functional>
#include <memory>

class QLabel;
class QPushButton;

namespace tiku {

class AlarmService;
class EventLabel;
class PrintJob;
struct Newsletter;
class TimeSyncService;
enum class TimeSyncResult;
class WindowRequests;

// The classic TTimesFrm.
class NewsletterWindow : public QWidget {
    Q_OBJECT
public:
    NewsletterWindow(TimeSyncService& timeSync, AlarmService& alarm, WindowRequests& requests);
    void load();
    // A retrieved newsletter: headline, text, picture and the download offer.
    void showNewsletter(const Newsletter& news);

    // The printer a print job goes to (the default printer); tests print to a PDF file. A
    // null printer counts as a failure to print.
    using PrinterFactory = std::function<std::unique_ptr<PrintJob>()>;
    static void SetPrinterFactory(PrinterFactory factory);

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    // Closing minimises first and stops a download under way.
    void minimiseAndStop();
    // An image of the window on paper.
    void printPage();
    // The program's installer, after the alarm's question when one is set.
    void download();
    void downloadEnded();
    void downloadFinished(TimeSyncResult result);

    TimeSyncService& timeSync_;
    AlarmService& alarm_;
    WindowRequests& requests_;

    QLabel* mastheadTheLabel_ = nullptr;
    QLabel* mastheadLabel_ = nullptr;
    QLabel* dateLabel_ = nullptr;
    QWidget* rule_ = nullptr;
    QLabel* headlineLabel_ = nullptr;
    QLabel* textLabel_ = nullptr;
    QLabel* pictureLabel_ = nullptr;
    QPushButton* downloadButton_ = nullptr;
    QLabel* waitLabel_ = nullptr;
    EventLabel* printLabel_ = nullptr;
    EventLabel* helpPicture_ = nullptr;

    bool downloading_ = false;
    QString buttonCaption_;
};

} // namespace tiku
