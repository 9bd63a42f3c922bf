#pragma once
// Events that the frame dispatches to views: mouse wheel and keyboard (mouse buttons and moves go
// through the legacy handlers with a CPoint and a CButtonState). A handler sets `consumed` to stop
// the dispatch.

#include "vstgui/lib/cbuttonstate.h"
#include "vstgui/lib/cpoint.h"
#include <cstdint>

namespace VSTGUI {

enum class EventType : uint32_t
{
    Unknown,
    MouseDown,
    MouseMove,
    MouseUp,
    MouseCancel,
    MouseEnter,
    MouseExit,
    MouseWheel,
    ZoomGesture,
    KeyUp,
    KeyDown,
};

enum class ModifierKey : uint32_t
{
    Shift = 1 << 0,
    Alt = 1 << 1,
    Control = 1 << 2, ///< Command on macOS
    Super = 1 << 3,
    None = 0
};

/// A set of modifier keys.
struct Modifiers
{
    constexpr Modifiers () = default;
    constexpr Modifiers (ModifierKey key) : data (static_cast<uint32_t> (key)) {}

    /// True when key is among the modifiers.
    bool has (ModifierKey key) const { return (data & static_cast<uint32_t> (key)) != 0; }
    /// True when key is the only modifier.
    bool is (ModifierKey key) const { return data == static_cast<uint32_t> (key); }
    bool empty () const { return data == 0; }
    void add (ModifierKey key) { data |= static_cast<uint32_t> (key); }
    void remove (ModifierKey key) { data &= ~static_cast<uint32_t> (key); }
    void clear () { data = 0; }
    bool operator== (const Modifiers& o) const { return data == o.data; }
    bool operator!= (const Modifiers& o) const { return data != o.data; }

private:
    uint32_t data {0};
};

enum class MouseButton : uint32_t
{
    None = 0,
    Left = 1 << 1,
    Middle = 1 << 2,
    Right = 1 << 3,
    Fourth = 1 << 4,
    Fifth = 1 << 5,
};

/// Keys that carry no character of their own.
enum class VirtualKey : uint32_t
{
    None = 0,
    Back,
    Tab,
    Clear,
    Return,
    Pause,
    Escape,
    Space,
    Next,
    End,
    Home,
    Left,
    Up,
    Right,
    Down,
    PageUp,
    PageDown,
    Select,
    Print,
    Enter,
    Snapshot,
    Insert,
    Delete,
    Help,
    NumPad0,
    NumPad1,
    NumPad2,
    NumPad3,
    NumPad4,
    NumPad5,
    NumPad6,
    NumPad7,
    NumPad8,
    NumPad9,
    Multiply,
    Add,
    Separator,
    Subtract,
    Decimal,
    Divide,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    NumLock,
    Scroll,
    ShiftModifier,
    ControlModifier,
    AltModifier,
    Equals,
    ContextMenu,
};

struct Event
{
    explicit Event (EventType type = EventType::Unknown) : type (type) {}
    virtual ~Event () noexcept = default;

    EventType type;
    uint64_t id {0};
    uint64_t timestamp {0}; ///< milliseconds, source-defined epoch
    bool consumed {false};
};

struct ModifierEvent : Event
{
    using Event::Event;
    Modifiers modifiers;
};

struct MousePositionEvent : ModifierEvent
{
    using ModifierEvent::ModifierEvent;
    /// In the coordinates of the view that receives the event (those of its getViewSize).
    CPoint mousePosition;
};

struct MouseWheelEvent : MousePositionEvent
{
    enum Flags : uint32_t
    {
        DirectionInvertedFromDevice = 1 << 0,
        PreciseDeltas = 1 << 1,
    };
    MouseWheelEvent () : MousePositionEvent (EventType::MouseWheel) {}

    CCoord deltaX {0.};
    CCoord deltaY {0.}; ///< positive: wheel turned away from the user
    uint32_t flags {0};
};

struct KeyboardEvent : ModifierEvent
{
    KeyboardEvent (EventType type = EventType::KeyDown) : ModifierEvent (type) {}

    char32_t character {0};          ///< Unicode character typed, 0 for a virtual key
    VirtualKey virt {VirtualKey::None};
    bool isRepeat {false};
};

/// The CButtonState modifier bits of a set of modifiers.
inline CButtonState buttonStateFromEventModifiers (const Modifiers& mods)
{
    uint32_t state = 0;
    if (mods.has (ModifierKey::Control))
        state |= kControl;
    if (mods.has (ModifierKey::Shift))
        state |= kShift;
    if (mods.has (ModifierKey::Alt))
        state |= kAlt;
    return CButtonState (state);
}

/// The modifiers of a CButtonState.
inline Modifiers eventModifiersFromButtonState (const CButtonState& buttons)
{
    Modifiers mods;
    if (buttons & kControl)
        mods.add (ModifierKey::Control);
    if (buttons & kShift)
        mods.add (ModifierKey::Shift);
    if (buttons & kAlt)
        mods.add (ModifierKey::Alt);
    return mods;
}

} // namespace VSTGUI
