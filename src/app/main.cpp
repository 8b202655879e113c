// Starts the clock strip; everything else opens from it.
#include "clockwin/tikufrm.h"
#include "platform/msgbox_widgets.h"
#include "platform/termination.h"
#include "state/Module1.h"
#include "state/forms.h"

#include <QApplication>
#include <QSessionManager>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("tikupage"));
    QApplication::setApplicationDisplayName(QStringLiteral("TIKU Pagelume"));
    // Only the clock strip's unload ends the program; other windows merely close or hide.
    QApplication::setQuitOnLastWindowClosed(false);

    tiku::InstallWidgetMsgBox();
    tiku::ResetSharedState();

    auto exitQuietly = [] {
        if (tiku::tikufrm* strip = tiku::Loaded<tiku::tikufrm>()) strip->ExitWithoutQuestions();
    };
    tiku::OnTermination(exitQuietly);
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &app,
                     [exitQuietly](QSessionManager&) { exitQuietly(); });

    tiku::tikufrm* strip = tiku::Form<tiku::tikufrm>();
    strip->show();
    const int rc = QApplication::exec();
    delete strip;
    return rc;
}
