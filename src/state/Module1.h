// The globals the windows still share, with their classic names and widths: the page, upload
// and time-sync setup and their hand-offs, until they join Settings. Integer = qint16, Long =
// qint32; flags are -1 (true) and 0 (false).
#pragma once
#include <QString>
#include <QVariant>
#include <QtGlobal>

namespace tiku {

// Persisted in the settings file (records in core/settings/settings_records.cpp).
extern QString HtmlDrive;
extern qint16 UpdateServerNo;
extern QVariant AutoTime; // invalid = empty, else a QString "HH:MM"
extern qint16 AutoEnabled;
extern qint16 AutoGetNews;
extern qint16 NetAccess;
extern QString ProxyName;
extern qint16 TimeServerNo;
extern QString ImagePath;
extern QString FtpUser;
extern QString ImageExt;
extern QString FtpDir;
extern QString HtmlDir;
extern QString ImageBase;
extern QString HtmlFile;
extern QString FtpServer;
extern qint16 FtpPort;

// Returns every global to its start value (program start and tests).
void ResetSharedState();

} // namespace tiku
