/*
 * Defines the parameter table and its name lists. Per-kind macros write out each entry's kind,
 * plain range, default, step count, precision and flags, so every band of a group gets the same
 * range. findParameterSpec finds an entry by comparing identifiers, so callers need not know the
 * table's order. That order puts the dB group ahead of the Hz group, although their identifiers
 * run the other way.
 */
#include "common/parametertable.h"

#include "pluginterfaces/vst/ivsteditcontroller.h"

namespace tolvane {

using Steinberg::Vst::ParameterInfo;

// Each factor pairs with the Zoom list entry at the same index; Zoom's stepCount 6 spans these
// seven, so normalized 0.5 is index 3, "125%".
const ZoomFactor kZoomFactors[kNumZoomFactors] = {
    {u"50%", 0.5}, {u"75%", 0.75}, {u"100%", 1.0}, {u"125%", 1.25},
    {u"150%", 1.5}, {u"175%", 1.75}, {u"200%", 2.0},
};

const Steinberg::Vst::TChar* const kTypeNames[7] = {
    u"Bell", u"Low Shelf", u"High Shelf", u"L Shelf 12", u"H Shelf 12", u"Low Pass", u"High Pass",
};

const Steinberg::Vst::TChar* const kOrderNames[4] = {u"6", u"12", u"18", u"24"};

namespace {
// The same titles again as a plain array of strings, since listEntries takes an array of strings,
// not of ZoomFactor.
const Steinberg::Vst::TChar* const kZoomTitles[kNumZoomFactors] = {
    u"50%", u"75%", u"100%", u"125%", u"150%", u"175%", u"200%",
};

constexpr int32_t kAuto = ParameterInfo::kCanAutomate;

#define VMEQ_TOGGLE(id, title, flags) {id, title, nullptr, ParameterKind::Toggle, 0, 1, 0, 1, 0, flags, nullptr, 0, -1}
#define VMEQ_DB(id, title) {id, title, u"dB", ParameterKind::LinRange, -12, 12, 0, 0, 2, kAuto, nullptr, 0, -1}
#define VMEQ_HZ(id, title, def) {id, title, u"Hz", ParameterKind::LogRange, 20, 41000, def, 0, 0, kAuto, nullptr, 0, -1}
#define VMEQ_Q(id, title) {id, title, u"Q", ParameterKind::LogRange, 0.1, 25.6, 1.414, 0, 2, kAuto, nullptr, 0, -1}
#define VMEQ_TYPE(id, title) {id, title, u"", ParameterKind::List, 0, 6, 0, 6, 0, kAuto, kTypeNames, 7, -1}
// Order starts at normalized 1/3, which times stepCount 3 is index 1, "12", while its plain
// default stays index 0, "6".
#define VMEQ_ORDER(id, title) {id, title, u"", ParameterKind::List, 0, 3, 0, 3, 0, kAuto, kOrderNames, 4, 1.0 / 3.0}
} // namespace

const ParameterSpec kParameterTable[kNumParameters] = {
    VMEQ_TOGGLE (Bypass, u"Bypass", kAuto | ParameterInfo::kIsBypass),
    {Zoom, u"Zoom", nullptr, ParameterKind::List, 0, 6, 0, 6, 0, kAuto | ParameterInfo::kIsList, kZoomTitles, kNumZoomFactors, -1},
    {Level, u"Level", u"dB", ParameterKind::LinRange, -12, 12, 0, 0, 2, kAuto, nullptr, 0, -1},
    {Output, u"Output", u"dB", ParameterKind::Range, -12, 12, 0, 0, 2, kAuto, nullptr, 0, -1},
    VMEQ_TOGGLE (Band1_In, u"Band1_In", kAuto),
    VMEQ_TOGGLE (Band2_In, u"Band2_In", kAuto),
    VMEQ_TOGGLE (Band3_In, u"Band3_In", kAuto),
    VMEQ_TOGGLE (Band4_In, u"Band4_In", kAuto),
    VMEQ_TOGGLE (Band5_In, u"Band5_In", kAuto),
    VMEQ_DB (Band1_dB, u"Band1_dB"),
    VMEQ_DB (Band2_dB, u"Band2_dB"),
    VMEQ_DB (Band3_dB, u"Band3_dB"),
    VMEQ_DB (Band4_dB, u"Band4_dB"),
    VMEQ_DB (Band5_dB, u"Band5_dB"),
    VMEQ_HZ (Band1_Hz, u"Band1_Hz", 80),
    VMEQ_HZ (Band2_Hz, u"Band2_Hz", 200),
    VMEQ_HZ (Band3_Hz, u"Band3_Hz", 2000),
    VMEQ_HZ (Band4_Hz, u"Band4_Hz", 6000),
    VMEQ_HZ (Band5_Hz, u"Band5_Hz", 16000),
    VMEQ_Q (Band1_Q, u"Band1_Q"),
    VMEQ_Q (Band2_Q, u"Band2_Q"),
    VMEQ_Q (Band3_Q, u"Band3_Q"),
    VMEQ_Q (Band4_Q, u"Band4_Q"),
    VMEQ_Q (Band5_Q, u"Band5_Q"),
    VMEQ_TYPE (Band1_Type, u"Band1_Type"),
    VMEQ_TYPE (Band2_Type, u"Band2_Type"),
    VMEQ_TYPE (Band3_Type, u"Band3_Type"),
    VMEQ_TYPE (Band4_Type, u"Band4_Type"),
    VMEQ_TYPE (Band5_Type, u"Band5_Type"),
    VMEQ_ORDER (Band1_Order, u"Band1_Order"),
    VMEQ_ORDER (Band2_Order, u"Band2_Order"),
    VMEQ_ORDER (Band3_Order, u"Band3_Order"),
    VMEQ_ORDER (Band4_Order, u"Band4_Order"),
    VMEQ_ORDER (Band5_Order, u"Band5_Order"),
};

// Linear search over all 34 entries; an identifier outside the enum, such as 34, gives nullptr.
const ParameterSpec* findParameterSpec (uint32_t id)
{
    for (const auto& param : kParameterTable)
        if (param.id == id)
            return &param;
    return nullptr;
}

} // namespace tolvane
