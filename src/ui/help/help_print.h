// Printing a help topic: header with the program's icon and name, the title, the body wrapped
// at 88 characters and the maker's contact line, at fixed places in twips.
#pragma once
#include "platform/print_target.h"

#include <QIcon>
#include <QString>
#include <functional>
#include <memory>

namespace tiku {

struct HelpPrintJob {
    QString title;    // the title box's text
    QString helpText; // the text box's text, CR LF pairs included
    QIcon icon;       // the program's icon
    QString footer;   // the maker's contact line
};

// Prints the job; false when the printer could not start, take a page or finish the document.
bool PrintHelpTopic(PrintJob& printer, const HelpPrintJob& job);

// Where help topics are printed: the default printer unless a test installs another factory. On
// a machine without a printer it is a PDF file named after the topic in the documents folder,
// whose path goes to *pdfPath.
using HelpPrinterFactory = std::function<std::unique_ptr<PrintJob>()>;
std::unique_ptr<PrintJob> MakeHelpPrinter(const QString& title, QString* pdfPath);
// Installs a factory (an empty one restores the default printer); returns the previous one.
HelpPrinterFactory SetHelpPrinterFactory(HelpPrinterFactory factory);

} // namespace tiku
