// Switching the FTP upload on as a user does it: File Setup, "&FTP", the fields, "Yes", OK, then
// the window's OK. Shared by the tests that need a page uploaded to a loopback server.
#pragma once
#include "app/windows.h"
#include "core/webclocks/web_clocks_service.h"
#include "support/controls.h"
#include "support/fixtures.h"
#include "support/peers.h"
#include "support/run_events.h"
#include "support/wait.h"
#include "ui/webclocks/file_setup_window.h"

#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace tiku::test {

// Leaves the file setup window in *files; boxes is the fixture's record of message boxes.
inline void TurnOnFtp(const FtpPeer& peer, const QString& remoteDir, const QString& password,
                      const QString& timeout, const std::vector<MsgBoxCall>& boxes,
                      FileSetupWindow** files) {
    ASSERT_TRUE(QDir(peer.root()).mkpath(remoteDir));
    FileSetupWindow* w = *files = Window<FileSetupWindow>();
    w->show();
    QTest::mouseClick(test::Control<QPushButton>(w, "FTPCmd"), Qt::LeftButton);
    test::Control<QLineEdit>(w, "SvrTxt")->setText(peer.host());
    test::Control<QLineEdit>(w, "PrtTxt")->setText(QString::number(peer.port()));
    test::Control<QLineEdit>(w, "IDtxt")->setText(peer.user());
    test::Control<QLineEdit>(w, "PWtxt")->setText(password);
    test::Control<QLineEdit>(w, "SvrDirTxt")->setText(remoteDir);
    test::Control<QLineEdit>(w, "TimOutTxt")->setText(timeout);
    QTest::mouseClick(test::Control<QPushButton>(w, "FTPYes"), Qt::LeftButton);
    QTest::mouseClick(test::Control<QPushButton>(w, "Command1"), Qt::LeftButton);
    QTest::mouseClick(test::Control<QPushButton>(w, "OpenCmd"), Qt::LeftButton);
    ASSERT_TRUE(boxes.empty()) << boxes[0].text.toStdString();
    ASSERT_TRUE(WebClocks().ftpOn());
    ASSERT_FALSE(w->isVisible());
}

// The upload started by the last write has ended (the service reports it by a signal).
inline void WaitForUpload(int ms = 60000) {
    ASSERT_TRUE(runEventsUntil([] { return !WebClocks().uploading(); }, ms))
        << "the upload did not end";
}

} // namespace tiku::test
