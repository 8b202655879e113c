// The web page clocks as the other windows reach them: the program's web clocks service, the
// control panel's status and its page writes, without the panel's controls.
#pragma once
#include "core/webclocks/inet_page_transfer.h"
#include "core/webclocks/page_files.h"
#include "core/webclocks/region_inputs.h"
#include "core/webclocks/web_clocks_service.h"

#include <functional>

class QObject;
class QWidget;

namespace tiku {

struct ClockReadings;
class WebClockStatusModel;

// The program's web clocks service with the outside it reaches: the disk, the error stream
// and the Internet Transfer control. The program's start makes it once.
struct WebClocksParts {
    DiskPageFiles files;
    QtLogSink sink;
    InetPageTransfer transfer;
    WebClocksService service{files, &transfer, sink};
};

// Calls then at once, or once the upload under way has ended.
void WhenWebClocksUploaded(QObject* context, std::function<void()> then);

// Shows what the service reports in the control panel (loading it when needed): the FTP log,
// the red mark and its reason, refused pages, the question about a server not trusted yet.
void ConnectWebClocksToPanel(WebClocksService& service);

// The panel window itself, for showing, raising and the topmost band.
QWidget* PanelWindow();
QWidget* LoadedPanelWindow(); // null while the panel is not loaded
// Once the strip is on the screen with its frame: the panel opened with it moves clear of it.
void KeepPanelClearOfStrip();

WebClockStatusModel& PanelStatus();
// Null while the panel is not loaded.
WebClockStatusModel* LoadedPanelStatus();
// Rewrites the page's clock region at the start of the clocks' minute (ControlPanel::DoDHTML).
void WritePanelPage(const ClockReadings& minute);
// The exit's clear: the region emptied unless the clocks are idle or cleared. True when it
// wrote (an upload of the emptied page may still be under way).
bool ClearPanelPageAtExit();

} // namespace tiku
