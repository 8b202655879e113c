// The web page clocks control panel as the other windows reach it: its status and its page
// writer, without its controls. Each call loads the panel, as touching a window does.
#pragma once

class QWidget;

namespace tiku {

class WebClockStatusModel;

// The panel window itself, for showing, raising and the topmost band.
QWidget* PanelWindow();
QWidget* LoadedPanelWindow(); // null while the panel is not loaded

WebClockStatusModel& PanelStatus();
// Null while the panel is not loaded.
WebClockStatusModel* LoadedPanelStatus();
// Rewrites the page's clock region (GeneratorFrm::DoDHTML).
void WritePanelPage();

} // namespace tiku
