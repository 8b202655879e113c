#include "support/fixtures.h"
#include "app/windows.h"
#include "core/clocks/zone_follow.h"
#include "core/settings/settings_file.h"
#include "platform/dirs.h"
#include "platform/now.h"
#include "platform/sound.h"
#include "support/fake_second_source.h"
#include "ui/alarm/reminder_window.h"
#include "ui/strip/strip_window.h"

#include <QApplication>
#include <QFile>
#include <QWidget>

namespace tiku::test {

void TikuTest::SetUp() {
    ASSERT_TRUE(config_.isValid());
    ASSERT_TRUE(program_.isValid());
    ASSERT_TRUE(data_.isValid());
    ASSERT_TRUE(downloads_.isValid());
    qputenv("XDG_CONFIG_HOME", config_.path().toLocal8Bit());
    // Nothing a test downloads reaches the user's own downloads folder.
    qputenv("XDG_DOWNLOAD_DIR", downloads_.path().toLocal8Bit());
    OverrideProgramDir(program_.path());
    OverrideUserDataDir(data_.path());
    InstallClock([this] { return now_; });
    // The local zone is UTC unless a test says otherwise: no test sees the machine's TZ.
    InstallSystemZone(QTimeZone::utc());
    // Made after the fake clock, so their first readings are of the test's time. The alarm
    // counts its minutes on virtual time.
    alarmSeconds_ = new FakeBackend;
    alarmSeconds_->wallOffset = 1'800'000'000 * kSec; // on a whole second
    alarmSource_ =
        std::make_unique<SecondSource>(std::unique_ptr<SecondSource::Backend>(alarmSeconds_));
    services_ = std::make_unique<ProgramServices>(settings_, nullptr, alarmSource_.get());
    services_->clocks.setZoneFollower(ZoneFollower(settings_));
    // Without the strip nothing shows the clocks; ticking then would only follow zones behind
    // the test's back.
    QObject::connect(&services_->clockSeconds, &SecondTimer::timeout, [this] {
        if (LoadedWindow<StripWindow>()) services_->clocks.tick();
    });
    services_->clockSeconds.start();
    SetMsgBoxHandler([this](const MsgBoxCall& call) {
        boxes_.push_back(call);
        if (!answers_.empty()) {
            const int a = answers_.front();
            answers_.pop_front();
            return a;
        }
        if ((call.style & 0x0F) == vbYesNo) {
            ADD_FAILURE() << "unexpected question: " << call.text.toStdString();
            return int(vbNo);
        }
        return int(vbOK);
    });
    SetSoundRecorder([this](const QString& path) { sounds_.push_back(path); });
}

void TikuTest::TearDown() {
    // Unload every window, as the end of the program does.
    for (QWidget* w : QApplication::topLevelWidgets())
        delete w;
    // The services go with them: each test starts with them as at start.
    services_.reset();
    alarmSource_.reset();
    QApplication::processEvents();
    EXPECT_TRUE(answers_.empty()) << "queued answers were not asked for";
    seams_.restore();
}

void TikuTest::passAlarmMinutes(int minutes) {
    alarmSeconds_->run(qint64(minutes) * 60 * kSec);
}

void TikuTest::resetState() {
    settings_.reset();
}

QString TikuTest::settingsPath() const {
    return settings_.filePath();
}

QByteArray TikuTest::readFile(const QString& path) const {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

void TikuTest::writeFile(const QString& path, const QByteArray& bytes) const {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

} // namespace tiku::test
