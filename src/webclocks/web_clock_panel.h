// The web page clocks as the other windows reach them: the program's web clocks service, the
// control panel's status and its page writes, without the panel's controls.
#pragma once
#include "core/webclocks/region_inputs.h"

#include <functional>

class QObject;
class QWidget;

namespace tiku {

struct ClockReadings;
class Inet;
class WebClockStatusModel;
class WebClocksService;

// The program's web clocks service, made on first use with the disk and the Internet Transfer
// control; what it reports goes to the control panel (loading it, as touching a window does).
WebClocksService& WebClocks();
// The transfer control under its uploads, for the FTP frame's boxes.
Inet* WebClocksTransferControl();
// Ends the service (the end of the program, and of each test).
void UnloadWebClocks();
// Calls then at once, or once the upload under way has ended.
void WhenWebClocksUploaded(QObject* context, std::function<void()> then);

// Shows what the service reports in the control panel (loading it when needed): the FTP log,
// the red mark and its reason, refused pages, the question about a server not trusted yet.
void ConnectWebClocksToPanel(WebClocksService& service);

// The panel window itself, for showing, raising and the topmost band.
QWidget* PanelWindow();
QWidget* LoadedPanelWindow(); // null while the panel is not loaded

WebClockStatusModel& PanelStatus();
// Null while the panel is not loaded.
WebClockStatusModel* LoadedPanelStatus();
// Rewrites the page's clock region at the start of the clocks' minute (GeneratorFrm::DoDHTML).
void WritePanelPage(const ClockReadings& minute);
// The exit's clear: the region emptied unless the clocks are idle or cleared. True when it
// wrote (an upload of the emptied page may still be under way).
bool ClearPanelPageAtExit();

} // namespace tiku
