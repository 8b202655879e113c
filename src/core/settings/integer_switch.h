// A switch the settings file keeps as a 16-bit Integer that means on only at -1.
#pragma once
#include <QtGlobal>

namespace tiku {

// Set from a bool it holds -1 or 0. Any other number a file holds reads as off and is kept as
// read, so that a file read and saved again keeps its bytes.
class IntegerSwitch {
public:
    constexpr IntegerSwitch() = default;
    constexpr IntegerSwitch(bool on) : stored_(on ? qint16(-1) : qint16(0)) {}
    // Only a bool says on or off; a number goes through fromStored.
    template <class T> IntegerSwitch(T) = delete;

    static constexpr IntegerSwitch fromStored(qint16 stored) {
        IntegerSwitch s;
        s.stored_ = stored;
        return s;
    }
    constexpr qint16 stored() const { return stored_; }
    constexpr bool isOn() const { return stored_ == -1; }

    friend bool operator==(IntegerSwitch, IntegerSwitch) = default;

private:
    qint16 stored_ = 0;
};

} // namespace tiku
