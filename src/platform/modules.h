// Sound, printing and internet transfers need large libraries (an audio stack, the print system,
// TLS and SSH): each is a module of its own, a shared library loaded on its first use, so that
// starting the clock strip loads none of them.
#pragma once

namespace tiku {

// The modules, by the part of their file name after "libtikupage-".
inline constexpr char kSoundModule[] = "sound";
inline constexpr char kPrintModule[] = "print";
inline constexpr char kTransferModule[] = "transfer";

// The address of `entry` in the module: taken from the process itself when the module is
// already there (linked in, as the tests do), else from libtikupage-<module>.so loaded from
// beside the program (the build tree) or from the installed lib/tikupage folder. nullptr, with a
// warning on stderr naming the files tried and why they failed, when the module is missing or
// broken; a missing module is not looked for again.
void* ModuleEntry(const char* module, const char* entry);

template <class Function> Function* ModuleFunction(const char* module, const char* entry) {
    return reinterpret_cast<Function*>(ModuleEntry(module, entry));
}

} // namespace tiku

// Marks a module's entry points, the only symbols a module exports.
#define TIKU_MODULE_ENTRY extern "C" __attribute__((visibility("default")))
