/*
 * Holds a set of IProcessContextRequirements flags in one public uint32. The wants functions test
 * single bits; the need functions set a bit and return the object itself, so calls chain, and the
 * result is read from flags. Bits are only ever added; nothing here clears one.
 */
#pragma once
// The set of IProcessContextRequirements flags an audio processor asks the host for, built with
// chainable setters.

#include "pluginterfaces/vst/ivstaudioprocessor.h"

namespace Steinberg {
namespace Vst {

class ProcessContextRequirements
{
    using Self = ProcessContextRequirements;
    using R = IProcessContextRequirements;

public:
    // explicit keeps a bare uint32 from converting silently; constexpr allows compile-time values.
    constexpr explicit ProcessContextRequirements (uint32 initialFlags = 0) : flags (initialFlags) {}

    // True only when no bit is set, including bits no wants function tests.
    constexpr bool wantsNone () const { return flags == 0; }
    constexpr bool wantsSystemTime () const { return has (R::kNeedSystemTime); }
    // The spelling follows the interface's own constant names.
    constexpr bool wantsContinousTimeSamples () const { return has (R::kNeedContinousTimeSamples); }
    constexpr bool wantsProjectTimeMusic () const { return has (R::kNeedProjectTimeMusic); }
    constexpr bool wantsBarPositionMusic () const { return has (R::kNeedBarPositionMusic); }
    constexpr bool wantsCycleMusic () const { return has (R::kNeedCycleMusic); }
    constexpr bool wantsSamplesToNextClock () const { return has (R::kNeedSamplesToNextClock); }
    constexpr bool wantsTempo () const { return has (R::kNeedTempo); }
    constexpr bool wantsTimeSignature () const { return has (R::kNeedTimeSignature); }
    constexpr bool wantsChord () const { return has (R::kNeedChord); }
    constexpr bool wantsFrameRate () const { return has (R::kNeedFrameRate); }
    constexpr bool wantsTransportState () const { return has (R::kNeedTransportState); }

    // For example ProcessContextRequirements ().needTempo ().needTimeSignature ().flags holds both
    // bits.
    Self& needSystemTime () { return add (R::kNeedSystemTime); }
    Self& needContinousTimeSamples () { return add (R::kNeedContinousTimeSamples); }
    Self& needProjectTimeMusic () { return add (R::kNeedProjectTimeMusic); }
    Self& needBarPositionMusic () { return add (R::kNeedBarPositionMusic); }
    Self& needCycleMusic () { return add (R::kNeedCycleMusic); }
    Self& needSamplesToNextClock () { return add (R::kNeedSamplesToNextClock); }
    Self& needTempo () { return add (R::kNeedTempo); }
    Self& needTimeSignature () { return add (R::kNeedTimeSignature); }
    Self& needChord () { return add (R::kNeedChord); }
    Self& needFrameRate () { return add (R::kNeedFrameRate); }
    Self& needTransportState () { return add (R::kNeedTransportState); }

    // Public so the whole mask can be handed straight to the host.
    uint32 flags;

private:
    // True when any bit of the given mask is set.
    constexpr bool has (uint32 bit) const { return (flags & bit) != 0; }
    // Sets bits with OR and never clears them, so calling a need function twice changes nothing.
    Self& add (uint32 bit)
    {
        flags |= bit;
        return *this;
    }
};

} // namespace Vst
} // namespace Steinberg
