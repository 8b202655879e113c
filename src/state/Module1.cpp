#include "state/Module1.h"
#include "platform/dirs.h"
#include "state/follow_state.h"

namespace tiku {

qint16 WinHeight;
QString HtmlDrive;
float LocalToGmt;
QString CaptionC, CaptionD, CaptionE, CaptionF, CaptionG;
float OffsetC, OffsetD, OffsetE, OffsetF, OffsetG;
qint16 DstC, DstD, DstE, DstF, DstG;
qint16 LocalDst;
qint16 CaptionColour;
qint32 WinTop, WinLeft;
qint16 AnalogHidden;
QString LocalCaption;
qint16 UpdateServerNo;
qint16 ShowSeconds;
qint16 WinWidth;
QVariant AutoTime;
qint16 AutoEnabled;
qint16 AutoGetNews;
qint16 NetAccess;
QString ProxyName;
qint16 TimeServerNo;
qint16 CalendarShown;
qint16 UsedBefore;
qint32 DaylightMapLeft, DaylightMapTop;
qint32 MapBackColour;
QString ImagePath;
QString FtpUser;
QString ImageExt;
qint16 RedBackground;
QString FtpDir;
QString HtmlDir;
QString ImageBase;
QString HtmlFile;
QString FtpServer;
qint16 FtpPort;

QString WindowsDir;
QString ProgramDir;
QString SetClockId;
qint16 ClockRefresh;
QString PendingCaption;
float PendingOffset;
qint16 PendingDst;
qint16 MapClicked;
QString WidthToggleText;
float MenuAnchorX;
qint16 ClearingClocks;
qint16 FtpActive;
QString FtpPassword;

void ResetSharedState() {
    WinHeight = 0;
    HtmlDrive.clear();
    LocalToGmt = 0;
    CaptionC.clear(), CaptionD.clear(), CaptionE.clear(), CaptionF.clear(), CaptionG.clear();
    OffsetC = OffsetD = OffsetE = OffsetF = OffsetG = 0;
    DstC = DstD = DstE = DstF = DstG = 0;
    LocalDst = 0;
    CaptionColour = 0;
    WinTop = WinLeft = 0;
    AnalogHidden = 0;
    LocalCaption.clear();
    UpdateServerNo = 0;
    ShowSeconds = 0;
    WinWidth = 0;
    AutoTime = QVariant();
    AutoEnabled = AutoGetNews = NetAccess = 0;
    ProxyName.clear();
    TimeServerNo = 0;
    CalendarShown = 0;
    UsedBefore = 0;
    DaylightMapLeft = DaylightMapTop = 0;
    MapBackColour = 0;
    ImagePath.clear();
    FtpUser.clear();
    ImageExt.clear();
    RedBackground = 0;
    FtpDir.clear();
    HtmlDir.clear();
    ImageBase.clear();
    HtmlFile.clear();
    FtpServer.clear();
    FtpPort = 0;

    WindowsDir.clear();
    ProgramDir.clear();
    SetClockId.clear();
    ClockRefresh = 0;
    PendingCaption.clear();
    PendingOffset = 0;
    PendingDst = 0;
    MapClicked = 0;
    WidthToggleText.clear();
    MenuAnchorX = 0;
    ClearingClocks = 0;
    FtpActive = 0;
    FtpPassword.clear();
    ResetFollowState();
}

void GetWindowsDir() {
    WindowsDir = ConfigDirPath();
}

QString GetProgramDir() {
    return ProgramDirPath();
}

} // namespace tiku
