// The common test fixture: a fresh settings folder and program folder, a fake clock, a message
// box responder and a sound recorder, and the test's own Settings, clocks and alarm.
#pragma once
#include "app/program_services.h"
#include "core/settings/settings.h"
#include "platform/msgbox.h"
#include "platform/second_source.h"
#include "support/seams.h"

#include <QDateTime>
#include <QString>
#include <QTemporaryDir>
#include <deque>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace tiku::test {

class FakeBackend;

class TikuTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The fake clock that Now() returns.
    void setNow(const QDateTime& t) { now_ = t; }
    void setNow(int y, int mo, int d, int h, int mi, int s) {
        now_ = QDateTime(QDate(y, mo, d), QTime(h, mi, s));
    }
    QDateTime now() const { return now_; }

    // The test's own Settings, installed as the windows' Settings.
    Settings& settings() { return settings_; }
    const Settings& settings() const { return settings_; }
    // The test's own clocks and alarm, installed as the windows' ones. The clocks follow the
    // zones of settings() at each tick; they tick when a test asks (strip->tickClocks()) and,
    // while the strip is loaded, at each real second that events are processed, as the program's
    // do. The alarm counts its minutes on virtual time that only passAlarmMinutes() moves.
    ClockService& clockService() { return services_->clocks; }
    // The timer the clocks tick by: on wall minutes unless a window shows seconds.
    const SecondTimer& clockTimer() const { return services_->clockSeconds; }
    AlarmService& alarmService() { return services_->alarm; }
    void passAlarmMinutes(int minutes);
    // The test's web clocks and time sync services, installed as the windows' ones; a restart
    // makes the service afresh, as a new start of the program does (the old one's state, its
    // transfers and its password go with it).
    ProgramServices& services() { return *services_; }
    void restartWebClocks() { services_->restartWebClocks(); }
    void restartTimeSync() { services_->restartTimeSync(); }
    // The test's Settings back at their start values, as at a new start.
    void resetState();

    // Queues the answer to the next message box; an unexpected Yes/No question fails the test.
    void answerNext(int answer) { answers_.push_back(answer); }
    const std::vector<MsgBoxCall>& boxes() const { return boxes_; }
    const std::vector<QString>& sounds() const { return sounds_; }
    void clearRecords() {
        boxes_.clear();
        sounds_.clear();
    }

    QString configDir() const { return config_.path() + QLatin1Char('/'); }
    QString programDir() const { return program_.path() + QLatin1Char('/'); }
    // The user's data folder for downloads and written files ($XDG_DATA_HOME/tikupage).
    QString dataDir() const { return data_.path() + QLatin1Char('/'); }
    // The downloads folder ($XDG_DOWNLOAD_DIR).
    QString downloadsDir() const { return downloads_.path() + QLatin1Char('/'); }
    QString settingsPath() const;
    QByteArray readFile(const QString& path) const;
    void writeFile(const QString& path, const QByteArray& bytes) const;

private:
    TestSeams seams_; // first made, last gone: the locale and seams as before the test
    QTemporaryDir config_;
    QTemporaryDir program_;
    QTemporaryDir data_;
    QTemporaryDir downloads_;
    Settings settings_;
    FakeBackend* alarmSeconds_ = nullptr; // owned by alarmSource_
    std::unique_ptr<SecondSource> alarmSource_;
    std::unique_ptr<ProgramServices> services_;
    QDateTime now_{QDate(2026, 12, 16), QTime(10, 20, 30)};
    std::deque<int> answers_;
    std::vector<MsgBoxCall> boxes_;
    std::vector<QString> sounds_;
};

} // namespace tiku::test
