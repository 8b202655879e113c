// Outer window sizes and positions in twips, title bar and borders included, as the
// stored settings measure a window. The frame the window manager reports is used once the
// window is shown; before that (or with no window manager) a small tool-window frame is assumed.
#pragma once
#include <QMargins>
#include <QRect>

class QWidget;

namespace tiku {

QMargins FrameMargins(const QWidget* window);
// The window's frame in pixels: where it is, with the size the frame gives it.
QRect OuterFrame(const QWidget* window);

int OuterWidthTw(const QWidget* window);
int OuterHeightTw(const QWidget* window);
int OuterLeftTw(const QWidget* window);
int OuterTopTw(const QWidget* window);

// The window keeps a fixed size: these also pin its minimum and maximum.
void SetOuterWidthTw(QWidget* window, int twips);
void SetOuterHeightTw(QWidget* window, int twips);
void MoveOuterTw(QWidget* window, int leftTwips, int topTwips);
// For sizable windows: sets the outer size without pinning it; reads back exactly until the
// user or the program resizes the window again.
void ResizeOuterTw(QWidget* window, int widthTwips, int heightTwips);

// Puts a window into or out of the topmost band without hiding and re-showing it.
void MakeTopmost(QWidget* window);
void MakeNotTopmost(QWidget* window);

} // namespace tiku
