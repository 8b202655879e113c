/*
 * Defines the shared globals declared in Module1.h. As namespace-scope objects they start zeroed
 * or empty before any code runs, the same values ResetSharedState restores.
 */
#include "state/Module1.h"

namespace tiku {

QString HtmlDrive;
qint16 UpdateServerNo;
QVariant AutoTime;
qint16 AutoEnabled;
qint16 AutoGetNews;
qint16 NetAccess;
QString ProxyName;
qint16 TimeServerNo;
QString ImagePath;
QString FtpUser;
QString ImageExt;
QString FtpDir;
QString HtmlDir;
QString ImageBase;
QString HtmlFile;
QString FtpServer;
qint16 FtpPort;

void ResetSharedState() {
    HtmlDrive.clear();
    UpdateServerNo = 0;
    AutoTime = QVariant();
    // AutoTime becomes an invalid QVariant, the empty state EncodeSettings writes as an empty
    // variant record.
    AutoEnabled = AutoGetNews = NetAccess = 0;
    ProxyName.clear();
    TimeServerNo = 0;
    ImagePath.clear();
    FtpUser.clear();
    ImageExt.clear();
    FtpDir.clear();
    HtmlDir.clear();
    ImageBase.clear();
    HtmlFile.clear();
    FtpServer.clear();
    FtpPort = 0;
}

} // namespace tiku
