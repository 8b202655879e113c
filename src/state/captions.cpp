/*
 * Keeps a single caption listener, replaced by each ListenForCaptions call, and calls it only
 * while its owner object still exists.
 */
#include "state/captions.h"

#include <QObject>
#include <QPointer>

namespace tiku {
namespace {

struct Listener {
    QPointer<QObject> owner;
    std::function<void()> show;
};

Listener& listener() {
    static Listener l;
    return l;
}

} // namespace

void ListenForCaptions(QObject* owner, std::function<void()> show) {
    listener() = {owner, std::move(show)};
}

void PushCaptions() {
    const Listener& l = listener();
    // QPointer turns null once the owner is destroyed.
    if (l.owner && l.show) l.show();
}

} // namespace tiku
