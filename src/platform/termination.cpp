/*
 * Turns SIGTERM, SIGINT and SIGHUP into an orderly exit. The handler only writes a byte to a pipe,
 * and a socket notifier on the pipe's read end runs the exit path from the event loop.
 * RequestTermination runs that path once, then quits the application. OnTermination needs the
 * application object to exist already, since the notifier is parented to it.
 */
#include "platform/termination.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace tiku {
namespace {
int signalPipe[2] = {-1, -1};
bool terminationRequested = false;

extern "C" void onSignal(int) {
    // Only async-signal-safe work here: wake the event loop.
    const char byte = 1;
    [[maybe_unused]] const auto n = ::write(signalPipe[1], &byte, 1);
}
} // namespace

bool TerminationRequested() {
    return terminationRequested;
}

void RequestTermination(const std::function<void()>& exitPath) {
    if (terminationRequested) return;
    terminationRequested = true;
    exitPath();
    // Leaves every running event loop, a modal box's included.
    QCoreApplication::quit();
}

void OnTermination(std::function<void()> exitPath) {
    if (::pipe(signalPipe) != 0) return;
    ::fcntl(signalPipe[0], F_SETFD, FD_CLOEXEC);
    ::fcntl(signalPipe[1], F_SETFD, FD_CLOEXEC);
    ::fcntl(signalPipe[1], F_SETFL, O_NONBLOCK);
    auto* notifier =
        new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [exitPath, notifier] {
        char byte;
        [[maybe_unused]] const auto n = ::read(signalPipe[0], &byte, 1);
        // Disabled after the first byte, so later signals no longer trigger anything.
        notifier->setEnabled(false);
        RequestTermination(exitPath);
    });
    struct sigaction sa {};
    sa.sa_handler = onSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &sa, nullptr);
    ::sigaction(SIGINT, &sa, nullptr);
    ::sigaction(SIGHUP, &sa, nullptr);
}

} // namespace tiku
