// Installs the QMessageBox-based handler behind MsgBox.
#pragma once

namespace tiku {
void InstallWidgetMsgBox();
}
