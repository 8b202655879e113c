// A window's control found by its object name, the way the window shows it to a user: tests
// read what a window shows and drive it through its controls, which the window keeps private.
#pragma once
#include <QLatin1String>
#include <QObject>
#include <QWidget>
#include <stdexcept>
#include <string>

namespace tiku::test {

// The one control of `window` named `name`; a missing or doubled name fails the test (the throw
// ends the test body with the name in the message).
template <class T = QWidget> T* Control(const QObject* window, const char* name) {
    const QList<T*> found = window->findChildren<T*>(QLatin1String(name));
    if (found.size() != 1)
        throw std::runtime_error(std::to_string(found.size()) + " controls named " + name + " in " +
                                 window->objectName().toStdString());
    return found.front();
}

} // namespace tiku::test
