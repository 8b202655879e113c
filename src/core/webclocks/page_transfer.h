// What the web page upload needs of a file transfer: list, put, rename and remove on an FTP,
// FTPS or SFTP server, started at once and reported through state changes (the Internet
// Transfer control's states). Tests give the service a fake; the program gives it one over Inet.
#pragma once
#include "core/settings/page_setup.h"
#include "platform/inet.h"
#include "platform/inet_trust.h"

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
    // The host keys and certificates the next operations trust the server by.
    virtual void setTrust(const InetTrust& trust) = 0;

    // Each starts an operation and returns at once; false when it could not start (the
    // transfer then reports its error state before returning). A put may STAT the page first
    // (FTP: listing() then holds the reply) and give the file a mode; a rename may set the
    // new name's mode after it.
    virtual bool put(const QString& localPath, const QString& remotePath,
                     const InetPutOptions& options = {}) = 0;
    virtual bool rename(const QString& from, const QString& to, const QStringList& alsoRemove,
                        int mode = -1) = 0;
    virtual bool remove(const QStringList& names) = 0;
    // The long listing of a remote folder (listing() once it succeeded).
    virtual bool list(const QString& folder) = 0;
    // Stops an operation under way; no state follows.
    virtual void cancel() = 0;
    virtual bool busy() const = 0;

    virtual int responseCode() const = 0;
    virtual QString responseInfo() const = 0;
    // Whether the last session ran encrypted.
    virtual bool encrypted() const = 0;
    // The last list, or the STAT reply of the last put.
    virtual QByteArray listing() const = 0;
    // After a put or rename with a mode: the server would not set it.
    virtual bool modeRefused() const = 0;
    // After a failed put: whether a file of the name may have been made on the server.
    virtual bool remoteFileTouched() const = 0;

    // After a refusal of the server: the host key or certificate it showed.
    virtual QByteArray refusedHostKey() const = 0;
    virtual InetCertificate refusedCertificate() const = 0;

Q_SIGNALS:
    // The Internet Transfer control's states (Inet::States); the last of an operation (10 and
    // 12 on success, 11 on failure) comes with busy() already false.
    void stateChanged(int state);
};

} // namespace tiku
