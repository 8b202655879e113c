// The about window: product name, slogan, version and a turning globe. It closes by itself
// after six seconds or at a click, and brings the clock strip forward when it goes.
#pragma once
#include "platform/picture_clip.h"

#include <QWidget>

class QFrame;
class QLabel;
class QTimer;

namespace tiku {

class EventLabel;

class AboutWindow : public QWidget {
    Q_OBJECT
public:
    AboutWindow();
    void load();

    void animtime_Timer();
    void Timer1_Timer();
    void Animage_Click();
    void Image2_Click();
    void Form_GotFocus();
    void Form_MouseMove();
    void Form_QueryUnload();
    void Form_Unload();

    // The globe frame shown now (cell of GlobeClip).
    qint16 FrameCount = 0;

    QLabel* Label2[2] = {nullptr, nullptr};
    QLabel* Label5[1] = {nullptr};
    QLabel* Label3 = nullptr;
    QLabel* Label7 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label6 = nullptr;
    QFrame* Picture1 = nullptr;
    EventLabel* Animage = nullptr;
    EventLabel* Image2 = nullptr;
    PictureClip GlobeClip;
    QTimer* animtime = nullptr;
    QTimer* Timer1 = nullptr;

protected:
    void changeEvent(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    bool unloaded_ = false;
};

} // namespace tiku
