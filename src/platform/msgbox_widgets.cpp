/*
 * Installs a MsgBox handler that shows each call as a modal QMessageBox over the active window and
 * maps the pressed button back to the classic result codes.
 */
#include "platform/msgbox_widgets.h"
#include "platform/msgbox.h"

#include <QApplication>
#include <QMessageBox>

namespace tiku {

void InstallWidgetMsgBox() {
    SetMsgBoxHandler([](const MsgBoxCall& call) {
        QMessageBox box(QApplication::activeWindow());
        box.setText(call.text);
        box.setWindowTitle(call.title.isEmpty() ? QStringLiteral("TIKU Pagelume") : call.title);
        // Bits 0x70 hold the icon, so vbExclamation|vbOKCancel (49) masks to 48 and shows a
        // warning; other values show no icon.
        switch (call.style & 0x70) {
        case vbCritical:
            box.setIcon(QMessageBox::Critical);
            break;
        case vbQuestion:
            box.setIcon(QMessageBox::Question);
            break;
        case vbExclamation:
            box.setIcon(QMessageBox::Warning);
            break;
        case vbInformation:
            box.setIcon(QMessageBox::Information);
            break;
        default:
            break;
        }
        switch (call.style & 0x0F) {
        case vbYesNo:
            box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
            // Any result other than Yes counts as No.
            return box.exec() == QMessageBox::Yes ? int(vbYes) : int(vbNo);
        case vbOKCancel:
            box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
            return box.exec() == QMessageBox::Ok ? int(vbOK) : int(vbCancel);
        default:
            // vbOKOnly and any unlisted button value show only OK.
            box.setStandardButtons(QMessageBox::Ok);
            box.exec();
            return int(vbOK);
        }
    });
}

} // namespace tiku
