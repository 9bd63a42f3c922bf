#pragma once
// A VST3 module loaded the way a Linux host loads it: dlopen the bundle's
// Contents/x86_64-linux/<name>.so, ModuleEntry(handle), GetPluginFactory, the class list through
// IPluginFactory3 (or 2), and on unload: factory released, ModuleExit, dlclose. Every failure is a
// message, never a crash.

#include "pluginterfaces/base/ipluginbase.h"
#include "pluginterfaces/base/smartpointer.h"

#include <memory>
#include <string>
#include <vector>

namespace vmeqhost {

/// One class of the factory, as the host reads it (UTF-8 text).
struct ClassEntry
{
    Steinberg::int32 index = -1;
    alignas (8) Steinberg::TUID cid {}; // aligned: the SDK compares ids as two 64-bit words
    Steinberg::int32 cardinality = 0;
    std::string category;
    std::string name;
    Steinberg::uint32 classFlags = 0;
    std::string subCategories;
    std::string vendor;
    std::string version;
    std::string sdkVersion;
    /// Which queries answered kResultOk: getClassInfoUnicode, getClassInfo2.
    bool fromUnicode = false;
    bool fromInfo2 = false;
};

class Module
{
public:
    /// Loads a bundle ("X.vst3", its module Contents/x86_64-linux/X.so) or a module file (".so").
    /// On failure returns null and sets error. [main thread]
    static std::shared_ptr<Module> load (const std::string& path, std::string& error);
    /// The module file of a bundle path (no check that it exists). [any thread]
    static std::string modulePathOf (const std::string& bundlePath);

    /// Releases the factory, calls ModuleExit, closes the library. [main thread]
    ~Module ();
    Module (const Module&) = delete;
    Module& operator= (const Module&) = delete;

    Steinberg::IPluginFactory* factory () const { return pluginFactory; }
    /// Null when the factory does not answer the interface.
    Steinberg::IPluginFactory2* factory2 () const { return pluginFactory2; }
    Steinberg::IPluginFactory3* factory3 () const { return pluginFactory3; }
    const Steinberg::PFactoryInfo& factoryInfo () const { return info; }
    const std::vector<ClassEntry>& classes () const { return classList; }
    const std::string& path () const { return modulePath; }
    /// The dlopen handle (for dlsym in tests).
    void* handle () const { return library; }

    /// The first class of the category, optionally also of the name; null if none.
    const ClassEntry* findClass (const std::string& category, const std::string& name = {}) const;

    /// Creates an instance of a class and queries the interface; null and error on failure. [main thread]
    template <typename Interface>
    Steinberg::IPtr<Interface> create (const Steinberg::TUID cid, std::string& error) const
    {
        void* object = createRaw (cid, Interface::iid, error);
        return Steinberg::owned (static_cast<Interface*> (object));
    }
    void* createRaw (const Steinberg::TUID cid, const Steinberg::FUID& iid, std::string& error) const;

    /// Keeps a host object that the module's code may hold on to (the factory keeps the context
    /// of setHostContext, and the run loop, until it is destroyed): released after the factory and
    /// ModuleExit, while the library is still loaded. [main thread]
    void retain (std::shared_ptr<void> hostObject) { retained.push_back (std::move (hostObject)); }

private:
    Module () = default;
    bool open (const std::string& path, std::string& error);
    void readClasses ();

    void* library = nullptr;
    bool entered = false;
    std::string modulePath;
    Steinberg::IPluginFactory* pluginFactory = nullptr;
    Steinberg::IPluginFactory2* pluginFactory2 = nullptr;
    Steinberg::IPluginFactory3* pluginFactory3 = nullptr;
    Steinberg::PFactoryInfo info {};
    std::vector<ClassEntry> classList;
    bool (*exitFunction) () = nullptr;
    std::vector<std::shared_ptr<void>> retained;
};

/// The text of a result code ("kResultOk", "kInvalidArgument", ...). [any thread]
std::string resultName (Steinberg::tresult result);
/// A class id as 32 hex digits. [any thread]
std::string cidText (const Steinberg::TUID cid);

} // namespace vmeqhost
