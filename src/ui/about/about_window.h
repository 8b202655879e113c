// The about window (the classic AbtFrm): product name, slogan, version and a turning globe. It
// closes by itself after six seconds or at a click, and brings the clock strip forward when it
// goes.
#pragma once
#include "platform/picture_clip.h"

#include <QWidget>

class QFrame;
class QLabel;
class QTimer;

namespace tiku {

class EventLabel;
class Settings;
class TimeSyncService;
class WindowRequests;

class AboutWindow : public QWidget {
    Q_OBJECT
public:
    AboutWindow(Settings& settings, TimeSyncService& timeSync, WindowRequests& requests);
    void load();

    // The globe's timer tick: the next of its twelve frames. Public so that a test can turn it
    // one frame at a time.
    void turnGlobe();

protected:
    void changeEvent(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void showWebAddress();
    void leaveTopBand();
    void showGlobeCell();

    Settings& settings_;
    TimeSyncService& timeSync_;
    WindowRequests& requests_;

    QLabel* nameShadowLabel_ = nullptr;
    QLabel* nameLabel_ = nullptr;
    QLabel* productLabel_ = nullptr;
    QLabel* sloganShadowLabel_ = nullptr;
    QLabel* sloganLabel_ = nullptr;
    QLabel* versionLabel_ = nullptr;
    QLabel* webAddressLabel_ = nullptr;
    EventLabel* panelCover_ = nullptr; // a click anywhere on the panel closes it
    QFrame* globeFrame_ = nullptr;
    EventLabel* globeImage_ = nullptr;
    PictureClip globeClip_;
    qint16 globeCell_ = 0; // the cell of globeClip_ shown now
    QTimer* globeTimer_ = nullptr;
    QTimer* closeTimer_ = nullptr;
    bool unloaded_ = false;
};

} // namespace tiku
