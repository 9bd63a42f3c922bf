/*
 * Loads a VST3 module with dlopen, checks and calls its three exported entry points, reads the
 * factory's class list, and turns each failure into an error text. load builds the Module and runs
 * open, whose steps run in a fixed order: find the file, dlopen, look up ModuleEntry, ModuleExit
 * and GetPluginFactory, call ModuleEntry, get the factory and its version-2 and version-3
 * interfaces, then readClasses. The destructor undoes whatever open got through, in reverse order,
 * so a Module that fails partway is still torn down. resultName and cidText make the error texts
 * readable.
 */
#include "host/module.h"

#include "host/hoststrings.h"

#include <cstdio>
#include <cstring>
#include <dlfcn.h>
#include <sys/stat.h>

using namespace Steinberg;

namespace vmeqhost {

namespace {

#if defined(__x86_64__)
// The folder under Contents follows the architecture the host is compiled for.
constexpr const char* architectureFolder = "x86_64-linux";
#elif defined(__aarch64__)
constexpr const char* architectureFolder = "aarch64-linux";
#elif defined(__i386__)
constexpr const char* architectureFolder = "i386-linux";
#else
constexpr const char* architectureFolder = "unknown-linux";
#endif

bool isDirectory (const std::string& path)
{
    struct stat info {};
    return stat (path.c_str (), &info) == 0 && S_ISDIR (info.st_mode);
}

bool isFile (const std::string& path)
{
    struct stat info {};
    return stat (path.c_str (), &info) == 0 && S_ISREG (info.st_mode);
}

std::string withoutTrailingSlashes (std::string path)
{
    // A lone '/' is kept, so the root path does not become empty.
    while (path.size () > 1 && path.back () == '/')
        path.pop_back ();
    return path;
}

template <size_t N>
std::string fixedText (const char8 (&text)[N])
{
    // strnlen stops at N, so a field filled to its last byte with no zero still gives at most N
    // characters.
    return std::string (text, strnlen (text, N));
}

template <size_t N>
std::string fixedText (const char16 (&text)[N])
{
    // toUtf8 likewise stops at N units or at the first zero.
    return toUtf8 (text, N);
}

/// Copies a PClassInfo2 or PClassInfoW (8- or 16-bit text) into an entry.
template <typename Info>
void fillEntry (ClassEntry& entry, const Info& info)
{
    std::memcpy (entry.cid, info.cid, sizeof (TUID));
    entry.cardinality = info.cardinality;
    entry.category = fixedText (info.category);
    entry.name = fixedText (info.name);
    entry.classFlags = info.classFlags;
    entry.subCategories = fixedText (info.subCategories);
    entry.vendor = fixedText (info.vendor);
    entry.version = fixedText (info.version);
    entry.sdkVersion = fixedText (info.sdkVersion);
}

} // namespace

std::string Module::modulePathOf (const std::string& bundlePath)
{
    std::string bundle = withoutTrailingSlashes (bundlePath);
    // Without a slash, find_last_of returns npos, and npos + 1 wraps to 0, so the whole text is
    // taken as the name.
    std::string name = bundle.substr (bundle.find_last_of ('/') + 1);
    const std::string suffix = ".vst3";
    // '.vst3' is stripped only when something comes before it; e.g. '/p/Eq.vst3/' gives
    // '/p/Eq.vst3/Contents/x86_64-linux/Eq.so' on x86_64.
    if (name.size () > suffix.size () && name.compare (name.size () - suffix.size (), suffix.size (), suffix) == 0)
        name.resize (name.size () - suffix.size ());
    return bundle + "/Contents/" + architectureFolder + "/" + name + ".so";
}

std::shared_ptr<Module> Module::load (const std::string& path, std::string& error)
{
    error.clear ();
    // The constructor is private, so the shared_ptr is built from new here. On failure it is
    // dropped, and the destructor undoes what open did.
    std::shared_ptr<Module> module (new Module);
    if (!module->open (path, error))
        return nullptr;
    return module;
}

bool Module::open (const std::string& path, std::string& error)
{
    if (path.empty ())
    {
        error = "no bundle path given";
        return false;
    }
    std::string file;
    // A directory is taken as a bundle and a regular file as the module itself; anything else
    // fails.
    if (isDirectory (path))
    {
        file = modulePathOf (path);
        if (!isFile (file))
        {
            error = "bundle '" + path + "' has no module file '" + file + "'";
            return false;
        }
    }
    else if (isFile (path))
        file = path;
    else
    {
        error = "no bundle or module at '" + path + "'";
        return false;
    }
    modulePath = file;

    // RTLD_LOCAL keeps the module's symbols out of the global namespace, and RTLD_LAZY binds
    // functions on their first call.
    library = dlopen (file.c_str (), RTLD_LAZY | RTLD_LOCAL);
    if (!library)
    {
        const char* why = dlerror ();
        error = "cannot load '" + file + "': " + (why ? why : "unknown dlopen error");
        return false;
    }

    using EntryFunction = bool (*) (void*);
    using ExitFunction = bool (*) ();
    using FactoryFunction = IPluginFactory* (PLUGIN_API*) ();
    auto entry = reinterpret_cast<EntryFunction> (dlsym (library, "ModuleEntry"));
    auto exit = reinterpret_cast<ExitFunction> (dlsym (library, "ModuleExit"));
    auto getFactory = reinterpret_cast<FactoryFunction> (dlsym (library, "GetPluginFactory"));
    std::string missing;
    // Collects every missing export, so the message names all of them, e.g. 'ModuleExit,
    // GetPluginFactory'.
    for (auto [symbol, name] : {std::pair<bool, const char*> {entry != nullptr, "ModuleEntry"},
                                {exit != nullptr, "ModuleExit"},
                                {getFactory != nullptr, "GetPluginFactory"}})
        if (!symbol)
            missing += missing.empty () ? name : std::string (", ") + name;
    if (!missing.empty ())
    {
        error = "module '" + file + "' does not export " + missing;
        // ModuleEntry has not run yet, so the library is closed here without calling ModuleExit.
        dlclose (library);
        library = nullptr;
        return false;
    }

    if (!entry (library))
    {
        error = "ModuleEntry of '" + file + "' failed";
        dlclose (library);
        library = nullptr;
        return false;
    }
    // From here on the destructor owes a ModuleExit call, even when a later step fails.
    entered = true;
    exitFunction = exit;

    pluginFactory = getFactory ();
    if (!pluginFactory)
    {
        error = "GetPluginFactory of '" + file + "' returned no factory";
        return false; // the destructor balances ModuleEntry and closes the library
    }
    void* queried = nullptr;
    // Each query that succeeds adds a reference, which the destructor releases.
    if (pluginFactory->queryInterface (IPluginFactory2::iid, &queried) == kResultOk)
        pluginFactory2 = static_cast<IPluginFactory2*> (queried);
    queried = nullptr;
    if (pluginFactory->queryInterface (IPluginFactory3::iid, &queried) == kResultOk)
        pluginFactory3 = static_cast<IPluginFactory3*> (queried);
    // A factory that cannot describe itself leaves an empty info rather than whatever it partly
    // wrote.
    if (pluginFactory->getFactoryInfo (&info) != kResultOk)
        info = PFactoryInfo ();
    readClasses ();
    return true;
}

void Module::readClasses ()
{
    int32 count = pluginFactory->countClasses ();
    for (int32 i = 0; i < count; ++i)
    {
        ClassEntry entry;
        entry.index = i;
        PClassInfoW wide {};
        // Unicode text comes first. Version-2 info is still queried so that fromInfo2 records
        // whether it answered, but it fills the entry only when the Unicode query failed.
        if (pluginFactory3 && pluginFactory3->getClassInfoUnicode (i, &wide) == kResultOk)
        {
            entry.fromUnicode = true;
            fillEntry (entry, wide);
        }
        PClassInfo2 info2 {};
        if (pluginFactory2 && pluginFactory2->getClassInfo2 (i, &info2) == kResultOk)
        {
            entry.fromInfo2 = true;
            if (!entry.fromUnicode)
                fillEntry (entry, info2);
        }
        // Only the plain query is left, and it fills only id, cardinality, category and name. A
        // class that answers none of the three queries is left out, so the index values in
        // classList can skip numbers.
        if (!entry.fromUnicode && !entry.fromInfo2)
        {
            PClassInfo info1 {};
            if (pluginFactory->getClassInfo (i, &info1) != kResultOk)
                continue;
            std::memcpy (entry.cid, info1.cid, sizeof (TUID));
            entry.cardinality = info1.cardinality;
            entry.category = fixedText (info1.category);
            entry.name = fixedText (info1.name);
        }
        classList.push_back (entry);
    }
}

const ClassEntry* Module::findClass (const std::string& category, const std::string& name) const
{
    for (const auto& entry : classList)
        if (entry.category == category && (name.empty () || entry.name == name))
            return &entry;
    return nullptr;
}

void* Module::createRaw (const TUID cid, const FUID& iid, std::string& error) const
{
    error.clear ();
    if (!pluginFactory)
    {
        error = "no factory";
        return nullptr;
    }
    void* object = nullptr;
    tresult result = pluginFactory->createInstance (cid, iid.toTUID (), &object);
    // An error result, or success with no object, counts as failure; any object that did come back
    // is released.
    if (result != kResultOk || !object)
    {
        std::string name;
        // Adds the class name to the message; if several entries share the id, the last one wins.
        for (const auto& entry : classList)
            if (FUnknownPrivate::iidEqual (entry.cid, cid))
                name = " (\"" + entry.name + "\")";
        error = "createInstance of class " + cidText (cid) + name + " failed: " +
                (result != kResultOk ? resultName (result) : std::string ("no object"));
        if (object)
            static_cast<FUnknown*> (object)->release ();
        return nullptr;
    }
    return object;
}

Module::~Module ()
{
    // The order matters: the factory references are released before ModuleExit, and the retained
    // host objects and dlclose come after it.
    if (pluginFactory3)
        pluginFactory3->release ();
    if (pluginFactory2)
        pluginFactory2->release ();
    if (pluginFactory)
        pluginFactory->release ();
    if (entered && exitFunction)
        exitFunction ();
    // The run loop among these gives back the plug-in's handlers: the code must still be there.
    retained.clear ();
    if (library)
        dlclose (library);
}

std::string resultName (tresult result)
{
    switch (result)
    {
        case kResultOk: return "kResultOk";
        case kResultFalse: return "kResultFalse";
        case kNoInterface: return "kNoInterface";
        case kInvalidArgument: return "kInvalidArgument";
        case kNotImplemented: return "kNotImplemented";
        case kInternalError: return "kInternalError";
        case kNotInitialized: return "kNotInitialized";
        case kOutOfMemory: return "kOutOfMemory";
        default: break;
    }
    char text[32];
    // Codes without a name are shown as eight hex digits of their bit pattern; e.g. -1 shows as
    // 0xffffffff.
    std::snprintf (text, sizeof text, "result 0x%08x", static_cast<unsigned> (result));
    return text;
}

std::string cidText (const TUID cid)
{
    char text[33];
    // Each byte writes two digits plus a zero that the next byte overwrites; the last zero lands
    // in text[32], outside the 32 characters returned.
    for (int i = 0; i < 16; ++i)
        std::snprintf (text + 2 * i, 3, "%02X", static_cast<unsigned char> (cid[i]));
    return std::string (text, 32);
}

} // namespace vmeqhost
