// Notice of a change of the system's time zone without asking for it: the zone link
// (/etc/localtime), the zone file it names and the one TZ names are watched by the kernel, so
// nothing runs until one of them changes (a new zone chosen, new zone rules installed); the
// other files beside them do not wake the program.
#pragma once
#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QSet>

class QSocketNotifier;

namespace tiku {

class SystemZoneWatch : public QObject {
    Q_OBJECT
public:
    // `tz` is the TZ environment value the process runs with, `zoneLink` the system's zone link
    // and `zoneDir` where zone names are found ($TZDIR or the system's folder); the defaults
    // are the process's own.
    explicit SystemZoneWatch(QObject* parent = nullptr);
    SystemZoneWatch(const QByteArray& tz, const QByteArray& zoneLink, const QByteArray& zoneDir,
                    QObject* parent = nullptr);
    ~SystemZoneWatch() override;

    // False when the system offers no watching (the changes then go unnoticed here).
    bool ok() const { return fd_ >= 0; }

signals:
    // One of the watched files changed, or the link now names another zone.
    void changed();

private:
    void watchFiles();
    void watchEntry(const QByteArray& path);
    bool watchSelf(const QByteArray& path);
    void onReadable();

    QByteArray tz_, zoneLink_, zoneDir_;
    int fd_ = -1;
    QSocketNotifier* notifier_ = nullptr;
    // The entries watched themselves; the folders watched for a missing entry, each with the
    // names in it that matter.
    QSet<int> entryWatches_;
    QHash<int, QByteArray> folderOfWatch_;
    QHash<QByteArray, QList<QByteArray>> namesInFolder_;
};

} // namespace tiku
