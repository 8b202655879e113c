// The registry of windows: touching a window loads it, as the program's windows behave.
// A deleted (unloaded) window is never reached through a dangling pointer.
#pragma once
#include <QPointer>

namespace tiku {

namespace detail {
template <class F> QPointer<F>& formSlot() {
    static QPointer<F> slot;
    return slot;
}
} // namespace detail

// The window, created (loaded) when it is not loaded yet.
template <class F> F* Form() {
    auto& slot = detail::formSlot<F>();
    if (!slot) {
        F* f = new F();
        slot = f;
        f->Form_Load();
    }
    return slot.data();
}

// The window if it is loaded, else null.
template <class F> F* Loaded() {
    return detail::formSlot<F>().data();
}

} // namespace tiku
