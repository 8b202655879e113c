// What the program asks of the X server where Qt offers no call. Elsewhere (Wayland, offscreen)
// there is no connection and the calls do nothing.
#pragma once

class QWidget;
struct xcb_connection_t;

namespace tiku {

// The application's X connection, or null when it does not run on X.
xcb_connection_t* X11Connection();

// Puts a top-level window in a window group of its own. Qt places every window of the program
// in one group and marks the tool windows transient for it; mutter then keeps those tool windows
// above every window of the group, so an ordinary window of the program could never be raised
// over the strip. Out of the group it stacks as any ordinary window does.
void LeaveProgramWindowGroup(QWidget* window);

} // namespace tiku
