#pragma once
// Basic types of the GUI layer: coordinates, string pointers, and the reference counting that
// every view, bitmap, font, path and timer uses (remember/forget, SharedPointer).

#include <atomic>
#include <cstdint>
#include <utility>

namespace VSTGUI {

using CCoord = double;              ///< view coordinates, in pixels at zoom 1
using UTF8StringPtr = const char*;  ///< UTF-8 text, not owned
using IdStringPtr = const char*;    ///< identifier text, not owned
using CViewAttributeID = uint32_t;  ///< key of a view attribute, usually a four-character code

//------------------------------------------------------------------------------------------------
/** Reference counted base. A new object has one reference; forget() drops one and deletes the
    object (after beforeDelete) when none is left. [UI thread] */
class CBaseObject
{
public:
    CBaseObject () = default;
    CBaseObject (const CBaseObject&) : refCount (1) {}
    CBaseObject& operator= (const CBaseObject&) { return *this; }
    virtual ~CBaseObject () noexcept = default;

    /// Adds a reference.
    virtual void remember () { ++refCount; }
    /// Drops a reference; the last one deletes the object.
    virtual void forget ()
    {
        if (--refCount == 0)
        {
            beforeDelete ();
            delete this;
        }
    }
    /// Current number of references.
    int32_t getNbReference () const { return refCount; }

protected:
    /// Called once, just before the object is deleted by its last forget().
    virtual void beforeDelete () {}

private:
    std::atomic<int32_t> refCount {1};
};

//------------------------------------------------------------------------------------------------
/** Owning pointer to a CBaseObject-derived object: remembers on copy, forgets on release. */
template <class T>
class SharedPointer
{
public:
    SharedPointer () noexcept = default;
    SharedPointer (std::nullptr_t) noexcept {}
    /// Takes an additional reference when remember is true (the default), else adopts one.
    SharedPointer (T* ptr, bool remember = true) noexcept : object (ptr)
    {
        if (object && remember)
            object->remember ();
    }
    SharedPointer (const SharedPointer& other) noexcept : SharedPointer (other.object) {}
    template <class U>
    SharedPointer (const SharedPointer<U>& other) noexcept : SharedPointer (other.get ())
    {
    }
    SharedPointer (SharedPointer&& other) noexcept : object (other.object) { other.object = nullptr; }
    ~SharedPointer () noexcept
    {
        if (object)
            object->forget ();
    }

    SharedPointer& operator= (T* ptr) noexcept
    {
        if (ptr != object)
        {
            if (ptr)
                ptr->remember ();
            T* old = object;
            object = ptr;
            if (old)
                old->forget ();
        }
        return *this;
    }
    SharedPointer& operator= (const SharedPointer& other) noexcept { return *this = other.object; }
    SharedPointer& operator= (SharedPointer&& other) noexcept
    {
        if (this != &other)
        {
            T* old = object;
            object = other.object;
            other.object = nullptr;
            if (old)
                old->forget ();
        }
        return *this;
    }
    SharedPointer& operator= (std::nullptr_t) noexcept { return *this = static_cast<T*> (nullptr); }

    T* get () const noexcept { return object; }
    T* operator-> () const noexcept { return object; }
    T& operator* () const noexcept { return *object; }
    operator T* () const noexcept { return object; }
    explicit operator bool () const noexcept { return object != nullptr; }

    template <class U>
    SharedPointer<U> cast () const
    {
        return SharedPointer<U> (dynamic_cast<U*> (object));
    }

private:
    T* object {nullptr};
};

/// Adopts the single reference of a newly created object.
template <class T>
SharedPointer<T> owned (T* p) noexcept
{
    return SharedPointer<T> (p, false);
}

/// Takes an additional reference to an existing object.
template <class T>
SharedPointer<T> shared (T* p) noexcept
{
    return SharedPointer<T> (p, true);
}

/// Creates an object and adopts its reference.
template <class T, class... Args>
SharedPointer<T> makeOwned (Args&&... args)
{
    return SharedPointer<T> (new T (std::forward<Args> (args)...), false);
}

/// Four-character code: 'k','t','m','s' -> 0x6b746d73 (first character most significant).
constexpr CViewAttributeID makeViewAttributeID (char a, char b, char c, char d)
{
    return (static_cast<uint32_t> (static_cast<uint8_t> (a)) << 24) |
           (static_cast<uint32_t> (static_cast<uint8_t> (b)) << 16) |
           (static_cast<uint32_t> (static_cast<uint8_t> (c)) << 8) |
           static_cast<uint32_t> (static_cast<uint8_t> (d));
}

} // namespace VSTGUI
