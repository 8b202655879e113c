// What the web page upload needs of a file transfer: put, rename and remove on an FTP, FTPS or
// SFTP server, started at once and reported through state changes (the Internet Transfer
// control's states). Tests give the service a fake; the program gives it one over Inet.
#pragma once
#include "core/settings/page_setup.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>

namespace tiku {

class PageTransfer : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Server, folder, port, login, access type and proxy; the password separately, as the
    // password box hands it over on each change.
    virtual void configure(const UploadRoute& route) = 0;
    virtual void setPassword(const QString& password) = 0;

    // Each starts an operation and returns at once; false when it could not start (the
    // transfer then reports its error state before returning).
    virtual bool put(const QString& localPath, const QString& remotePath) = 0;
    virtual bool rename(const QString& from, const QString& to, const QStringList& alsoRemove) = 0;
    virtual bool remove(const QStringList& names) = 0;
    // Stops an operation under way; no state follows.
    virtual void cancel() = 0;
    virtual bool busy() const = 0;

    virtual int responseCode() const = 0;
    virtual QString responseInfo() const = 0;
    // Whether the last session ran encrypted.
    virtual bool encrypted() const = 0;

    // SSH host keys: after the unknown-key failure, the key and its fingerprint; a key the user
    // accepted is stored by the next session that meets it.
    virtual QByteArray pendingHostKey() const = 0;
    virtual QString pendingHostKeyFingerprint() const = 0;
    virtual void acceptHostKey(const QByteArray& key) = 0;
    virtual QString knownHostsFile() const = 0;

Q_SIGNALS:
    // The Internet Transfer control's states (Inet::States); the last of an operation (10 and
    // 12 on success, 11 on failure) comes with busy() already false.
    void stateChanged(int state);
};

} // namespace tiku
