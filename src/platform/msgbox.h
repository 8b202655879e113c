// Modal message boxes with the classic style flags: buttons + icon in one value.
// The logic library only dispatches; the window library installs the real dialog,
// tests install a responder that records and answers each box.
#pragma once
#include <QString>
#include <functional>

namespace tiku {

enum MsgStyle : int {
    vbOKOnly = 0,
    vbOKCancel = 1,
    vbYesNo = 4,
    vbCritical = 16,
    vbQuestion = 32,
    vbExclamation = 48,
    vbInformation = 64,
};

enum MsgResult : int { vbOK = 1, vbCancel = 2, vbYes = 6, vbNo = 7 };

struct MsgBoxCall {
    QString text;
    int style = vbOKOnly;
    QString title;
};

using MsgBoxHandler = std::function<int(const MsgBoxCall&)>;

int MsgBox(const QString& text, int style = vbOKOnly, const QString& title = QString());

// Replaces the handler; returns the previous one.
MsgBoxHandler SetMsgBoxHandler(MsgBoxHandler handler);

// Start-up: from here on, boxes that only inform (OK only) are held back instead of blocking
// the program before its first window shows; questions are still asked at once.
void HoldInformationBoxes();
// Start-up done: the held boxes are shown in order once the event loop runs.
void ReleaseInformationBoxes();

} // namespace tiku
