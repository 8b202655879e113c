#include "platform/modules.h"

#include <QByteArray>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QString>
#include <climits>
#include <cstdio>
#include <dlfcn.h>
#include <string>
#include <unistd.h>

#ifndef TIKU_MODULES_FROM_BIN
#define TIKU_MODULES_FROM_BIN "../lib/tikupage"
#endif
#ifndef TIKU_MODULES_FROM_HELPER
#define TIKU_MODULES_FROM_HELPER "../../lib/tikupage"
#endif

namespace tiku {
namespace {

std::string programFolder() {
    char self[PATH_MAX];
    const ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0) return {};
    std::string dir(self, static_cast<size_t>(n));
    return dir.erase(dir.find_last_of('/') + 1);
}

// Opens the module once; nullptr (remembered) when no file of it can be loaded.
void* openModule(const char* module) {
    static QMutex mutex;
    static QHash<QByteArray, void*> opened;
    const QMutexLocker lock(&mutex);
    const QByteArray key(module);
    if (auto it = opened.constFind(key); it != opened.constEnd()) return *it;
    const std::string file = std::string("libtikupage-") + module + ".so";
    const std::string dir = programFolder();
    std::string tried;
    void* handle = nullptr;
    // Beside the program (the build tree), then the installed folder as seen from bin/ (the
    // strip) and from libexec/tikupage/ (the headless writer).
    for (const std::string& path : {dir + file, dir + TIKU_MODULES_FROM_BIN "/" + file,
                                    dir + TIKU_MODULES_FROM_HELPER "/" + file}) {
        // RTLD_LOCAL: each module keeps its libraries' symbols to itself.
        handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (handle) break;
        const char* why = ::dlerror();
        tried += "\n  " + (why ? std::string(why) : path + ": cannot be loaded");
    }
    if (!handle)
        std::fprintf(stderr, "tikupage: the %s module (%s) is missing or cannot be loaded:%s\n",
                     module, file.c_str(), tried.c_str());
    opened.insert(key, handle);
    return handle;
}

} // namespace

void* ModuleEntry(const char* module, const char* entry) {
    if (void* linked = ::dlsym(RTLD_DEFAULT, entry)) return linked;
    void* handle = openModule(module);
    if (!handle) return nullptr;
    void* found = ::dlsym(handle, entry);
    if (!found)
        std::fprintf(stderr, "tikupage: the %s module has no %s: %s\n", module, entry, ::dlerror());
    return found;
}

} // namespace tiku
