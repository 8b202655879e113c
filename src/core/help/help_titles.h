// The exact help topic titles (matched case-sensitively, misspellings included). Windows pass
// these to WindowRequests::showHelp or ShowTopic; the catalogue is built from them.
#pragma once
#include <QLatin1String>

namespace tiku {

// Titles of the catalogue, in the order ShowTopic looks them up. Alternative titles of one
// text follow their first title.
inline constexpr QLatin1String kTopicContactInformation("Contact Information");
inline constexpr QLatin1String kTopicUsingHelp("Using TIKU Pagelume Help");
inline constexpr QLatin1String kTopicSettingYourOwnTimeZone("Setting Your Own Time Zone");
inline constexpr QLatin1String kTopicSettingGmtUtcClock("Setting the GMT/UTC Clock");
inline constexpr QLatin1String kTopicSettingTheClocks("Setting the Clocks");
inline constexpr QLatin1String kTopicTimeZoneSettings("Time Zone Settings");
inline constexpr QLatin1String kTopicSettingYourLocalClock("Setting your Local Clock");
inline constexpr QLatin1String kTopicAdjustingSystemClock("Adjusting the System Clock");
inline constexpr QLatin1String kTopicUsingAutoSet("Using The AutoSet Function");
inline constexpr QLatin1String kTopicAutoSetAndUpdates("AutoSet and Updates");
inline constexpr QLatin1String kTopicOverview("Overview of TIKU Pagelume");
inline constexpr QLatin1String kTopicPagelumeGettingStarted("TIKU Pagelume - Getting Started");
inline constexpr QLatin1String kTopicDaylightMap("Daylight Map");
inline constexpr QLatin1String kTopicSystemRequirements("System Requirements");
inline constexpr QLatin1String kTopicPlugInAccessories("Plug-in Accessories");
inline constexpr QLatin1String kTopicClockCaptions("Clock Captions");
inline constexpr QLatin1String kTopicPopUpMenus("Pop-up Menus");
inline constexpr QLatin1String kTopicDaylightSavingTime("Daylight Saving Time (DST)");
inline constexpr QLatin1String kTopicDst("DST");
inline constexpr QLatin1String kTopicDstInfoFile("DST Info File");
inline constexpr QLatin1String kTopicNewsletter("TIKU TIMES Newsletter");
inline constexpr QLatin1String kTopicSettingTheAlarm("Setting the Alarm");
inline constexpr QLatin1String kTopicAlarmClock("Alarm Clock");
inline constexpr QLatin1String kTopicCalendarFeatures("Calendar Features");
inline constexpr QLatin1String kTopicMissingGmtUtcClock("Missing GMT/UTC Clock");
inline constexpr QLatin1String kTopicSettingPreferences("Setting Preferences");
inline constexpr QLatin1String kTopicChangingClockWindow("Changing the Clock Window");
inline constexpr QLatin1String kTopicStartupOptions("Startup Options");
inline constexpr QLatin1String kTopicAutoSheduling("Auto Sheduling");
inline constexpr QLatin1String kTopicMinimizingClockWindow("Minimizing the Clock Window");
inline constexpr QLatin1String kTopicControlPanel("Pagelume Control Panel");
inline constexpr QLatin1String kTopicWebPageClocks("Web Page Clocks");
inline constexpr QLatin1String kTopicHtmlFile("HTML File");
inline constexpr QLatin1String kTopicDynamicHtmlFile("Dynamic HTML File");
inline constexpr QLatin1String kTopicClockGraphicFiles("Clock Graphic Files");
inline constexpr QLatin1String kTopicBackupFiles("Backup Files");
inline constexpr QLatin1String kTopicWebBrowsers("Web Browsers");
inline constexpr QLatin1String kTopicStoppingTheProgram("Stopping the Program");
inline constexpr QLatin1String kTopicExiting("Exiting");
inline constexpr QLatin1String kTopicInternetConnection("Internet Connection");
inline constexpr QLatin1String kTopicFtpTransfers("FTP Transfers");
inline constexpr QLatin1String kTopicClearWebClocks("Clear Web Clocks");
inline constexpr QLatin1String kTopicShowSeconds("Show Seconds");
inline constexpr QLatin1String kTopicGettingStarted("Getting Started");
inline constexpr QLatin1String kTopicWhereDoIStart("Where do I Start?");

// Requested by windows but without a text: they show the "TOPIC NOT AVAILABLE" page.
inline constexpr QLatin1String kTopicClockDisplayOptions("Clock Display Options"); // preferences
inline constexpr QLatin1String kTopicAlternativeImage("Alternative Image");        // file setup

// Which window asks for which title:
//   PreferencesWindow: HelpImg kTopicShowSeconds, HlpImg2 kTopicAutoSheduling,
//             HlpImg3 kTopicInternetConnection, also kTopicClockDisplayOptions
//   ClockSettingsWindow: HlpImg2 kTopicTimeZoneSettings, HelpImg3 kTopicDaylightSavingTime (both
//             kTopicSettingYourOwnTimeZone for the GMT/UTC clock), load kTopicDstInfoFile;
//             DST panel HelpImg kTopicDstInfoFile
//   ControlPanel: HelpImg kTopicControlPanel
//   FileSetupWindow: Image2 kTopicDynamicHtmlFile, HelpImg kTopicClockGraphicFiles,
//             Image1 (FTP frame) kTopicFtpTransfers, also kTopicAlternativeImage
//   SystemTimeWindow: HlpImg2 kTopicAdjustingSystemClock, HlpImg3 kTopicAutoSetAndUpdates,
//             HelpImg kTopicUsingAutoSet
//   NewsletterWindow: HelpImg kTopicNewsletter
//   AlarmWindow: HelpImg kTopicAlarmClock
//   MapPalette: help image kTopicDaylightMap
//   StripWindow and PopupMenu open the topics list: WindowRequests::showHelpTopics().

} // namespace tiku
