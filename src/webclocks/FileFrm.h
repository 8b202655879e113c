// The web page file setup window; it owns the FTP transfer.
#pragma once
#include <QWidget>

namespace tiku {

class FileFrm : public QWidget {
    Q_OBJECT
public:
    FileFrm();
    void Form_Load();

    // Stops a transfer under way (none yet before the FTP upload exists).
    void CancelTransfer() {}
};

} // namespace tiku
