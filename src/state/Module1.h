// The globals every window shares, with their classic names and widths:
// Integer = qint16, Long = qint32, Single = float; flags are -1 (true) and 0 (false).
#pragma once
#include <QString>
#include <QVariant>
#include <QtGlobal>

namespace tiku {

// Persisted in the settings file (record numbers in settings_file.cpp).
extern qint16 WinHeight;
extern QString HtmlDrive;
extern float LocalToGmt;
extern QString CaptionC, CaptionD, CaptionE, CaptionF, CaptionG;
extern float OffsetC, OffsetD, OffsetE, OffsetF, OffsetG;
extern qint16 DstC, DstD, DstE, DstF, DstG;
extern qint16 LocalDst;
extern qint16 CaptionColour;
extern qint32 WinTop, WinLeft;
extern qint16 AnalogHidden;
extern QString LocalCaption;
extern qint16 UpdateServerNo;
extern qint16 ShowSeconds;
extern qint16 WinWidth;
extern QVariant AutoTime; // invalid = empty, else a QString "HH:MM"
extern qint16 AutoEnabled;
extern qint16 AutoGetNews;
extern qint16 NetAccess;
extern QString ProxyName;
extern qint16 TimeServerNo;
extern qint16 CalendarShown;
extern qint16 UsedBefore;
extern qint32 DaylightMapLeft, DaylightMapTop;
extern qint32 MapBackColour;
extern QString ImagePath;
extern QString FtpUser;
extern QString ImageExt;
extern qint16 RedBackground;
extern QString FtpDir;
extern QString HtmlDir;
extern QString ImageBase;
extern QString HtmlFile;
extern QString FtpServer;
extern qint16 FtpPort;

// Not persisted.
extern QString WindowsDir;
extern QString ProgramDir;
extern QString SetClockId;
extern qint16 ClockRefresh;
extern QString PendingCaption;
extern float PendingOffset;
extern qint16 PendingDst;
extern qint16 MapClicked;
extern QString WidthToggleText;
extern float MenuAnchorX;
extern qint16 ClearingClocks;
extern qint16 FtpActive;
extern QString FtpPassword; // memory only: never written anywhere

// Returns every global to its start value (program start and tests).
void ResetSharedState();

// Stores the configuration folder (with its trailing separator) in WindowsDir.
void GetWindowsDir();
// The program folder with one trailing separator.
QString GetProgramDir();

} // namespace tiku
