// CPluginFactory: registration, class queries, instance creation and the module run loop.

#include "fakes.h"

#include "base/source/modulerunloop.h"
#include "pluginterfaces/vst/ivstcomponent.h"
#include "public.sdk/source/main/pluginfactory.h"

#include <gtest/gtest.h>

#include <cstring>

namespace vst3test {
namespace {

using namespace Steinberg;

/// The object a factory creates: counts live instances; answers IConnectionPoint.
class Created : public FObject, public Vst::IConnectionPoint
{
public:
    // `live` rises and falls with construction and destruction, so tests can check that every
    // created object was destroyed.
    Created () { ++live; }
    ~Created () override { --live; }
    tresult PLUGIN_API connect (IConnectionPoint*) override { return kResultOk; }
    tresult PLUGIN_API disconnect (IConnectionPoint*) override { return kResultOk; }
    tresult PLUGIN_API notify (Vst::IMessage*) override { return kResultOk; }

    static FUnknown* create (void* context)
    {
        // Records the context pointer given at registration, so a test can check that
        // createInstance passes it through.
        lastContext = context;
        return static_cast<IConnectionPoint*> (new Created ());
    }
    // Models a create function that fails by returning null.
    static FUnknown* fail (void*) { return nullptr; }

    static int live;
    static void* lastContext;

    OBJ_METHODS (Created, FObject)
    DEFINE_INTERFACES
        DEF_INTERFACE (Vst::IConnectionPoint)
    END_DEFINE_INTERFACES (FObject)
    REFCOUNT_METHODS (FObject)
};
int Created::live = 0;
void* Created::lastContext = nullptr;

// Four ids that get registered and one, kUnknown, that never does.
const TUID kCid8 = INLINE_UID (0x11111111, 0x22222222, 0x33333333, 0x44444444);
const TUID kCid2 = INLINE_UID (0x55555555, 0x66666666, 0x77777777, 0x88888888);
const TUID kCidW = INLINE_UID (0x99999999, 0xAAAAAAAA, 0xBBBBBBBB, 0xCCCCCCCC);
const TUID kCidFail = INLINE_UID (0xDDDDDDDD, 0xEEEEEEEE, 0xFFFFFFFF, 0x01010101);
const TUID kUnknown = INLINE_UID (1, 2, 3, 4);

class FactoryTest : public ::testing::Test
{
protected:
    // Registers four classes at indices 0 to 3: a version-1 class with a context pointer, a
    // version-2 class, a unicode class, and one whose create function fails.
    FactoryTest ()
    {
        PClassInfo info1 (kCid8, 1, "Service", "One");
        PClassInfo2 info2 (kCid2, PClassInfo::kManyInstances, "Audio Module Class", "Two", 1, "Fx",
                           "", "1.1.2.0", "VST 3.7.9");
        PClassInfoW infoW (kCidW, 3, "Component Controller Class", STR16 ("Three"), 0, "", nullptr,
                           STR16 ("2.0"), STR16 ("VST 3.7.9"));
        PClassInfo infoFail (kCidFail, 1, "Service", "Fails");
        EXPECT_TRUE (factory->registerClass (&info1, Created::create, &context));
        EXPECT_TRUE (factory->registerClass (&info2, Created::create));
        EXPECT_TRUE (factory->registerClass (&infoW, Created::create));
        EXPECT_TRUE (factory->registerClass (&infoFail, Created::fail));
    }
    // Clears the module's host run loop, so a test that set a host context leaves no run loop in
    // the shared holder for the next test.
    ~FactoryTest () override { Linux::ModuleRunLoop::instance ().setHostRunLoop (nullptr); }

    int context = 0;
    IPtr<CPluginFactory> factory =
        owned (new CPluginFactory (PFactoryInfo ("tolvane", "https://example.org", "mailto:a@b", 16)));
};

TEST_F (FactoryTest, RefusesNullRegistrations)
{
    PClassInfo2 info;
    // A null info or a null create function is refused and not counted, so the count stays at the
    // four from the constructor.
    EXPECT_FALSE (factory->registerClass (static_cast<const PClassInfo*> (nullptr), Created::create));
    EXPECT_FALSE (factory->registerClass (&info, nullptr));
    EXPECT_EQ (factory->countClasses (), 4);
}

TEST_F (FactoryTest, FactoryInfo)
{
    PFactoryInfo info;
    EXPECT_EQ (factory->getFactoryInfo (&info), kResultOk);
    EXPECT_STREQ (info.vendor, "tolvane");
    EXPECT_STREQ (info.email, "mailto:a@b");
    EXPECT_EQ (info.flags, 16);
    // A null out pointer is still answered with kResultOk.
    EXPECT_EQ (factory->getFactoryInfo (nullptr), kResultOk);
}

// Expected results of the three class-info queries at one index, plus the name and category to
// compare when a query succeeds.
struct InfoCase
{
    int32 index;
    tresult v1, v2, unicode;
    const char* name;       // as getClassInfo2 reports it ("" when refused)
    const char* category;   // as getClassInfoUnicode reports it
};

class FactoryClassInfo : public FactoryTest, public ::testing::WithParamInterface<InfoCase>
{
};

TEST_P (FactoryClassInfo, ReportsEachRegisteredForm)
{
    const auto& c = GetParam ();
    PClassInfo info1;
    PClassInfo2 info2;
    PClassInfoW infoW;
    // Fills `info2` with 0x5A bytes, so a refusal that left it untouched would show a garbage name
    // instead of the expected "".
    std::memset (static_cast<void*> (&info2), 0x5A, sizeof (info2)); // refusals must zero it
    EXPECT_EQ (factory->getClassInfo (c.index, &info1), c.v1);
    EXPECT_EQ (factory->getClassInfo2 (c.index, &info2), c.v2);
    EXPECT_EQ (factory->getClassInfoUnicode (c.index, &infoW), c.unicode);
    if (c.v2 != kInvalidArgument)
    {
        EXPECT_STREQ (info2.name, c.name);
    }
    if (c.unicode == kResultOk)
    {
        EXPECT_STREQ (infoW.category, c.category);
    }
}

// Index 2 was registered in the unicode form, so only the unicode query succeeds; the other two
// return kResultFalse with an empty name. Indices 4 and -1 fall outside 0 to 3 and are invalid for
// all three queries.
INSTANTIATE_TEST_SUITE_P (
    Cases, FactoryClassInfo,
    ::testing::Values (InfoCase {0, kResultOk, kResultOk, kResultOk, "One", "Service"},
                       InfoCase {1, kResultOk, kResultOk, kResultOk, "Two", "Audio Module Class"},
                       InfoCase {2, kResultFalse, kResultFalse, kResultOk, "", "Component Controller Class"},
                       InfoCase {4, kInvalidArgument, kInvalidArgument, kInvalidArgument, "", ""},
                       InfoCase {-1, kInvalidArgument, kInvalidArgument, kInvalidArgument, "", ""}));

TEST_F (FactoryTest, VersionTwoFieldsSurviveInBothForms)
{
    PClassInfo2 info2;
    ASSERT_EQ (factory->getClassInfo2 (1, &info2), kResultOk);
    EXPECT_EQ (info2.cardinality, PClassInfo::kManyInstances);
    EXPECT_EQ (info2.classFlags, 1u);
    EXPECT_STREQ (info2.subCategories, "Fx");
    EXPECT_STREQ (info2.version, "1.1.2.0");
    EXPECT_STREQ (info2.sdkVersion, "VST 3.7.9");
    EXPECT_EQ (std::memcmp (info2.cid, kCid2, sizeof (TUID)), 0);

    PClassInfoW infoW;
    ASSERT_EQ (factory->getClassInfoUnicode (1, &infoW), kResultOk);
    EXPECT_EQ (infoW.name[0], u'T');
    // Index 4 of "VST 3.7.9" is the '3', which checks that the version-2 strings were widened
    // correctly.
    EXPECT_EQ (infoW.sdkVersion[4], u'3');
    // a version-1 registration reads back with empty version-2 fields
    ASSERT_EQ (factory->getClassInfo2 (0, &info2), kResultOk);
    EXPECT_STREQ (info2.version, "");
    // 1 is the cardinality given to the version-1 registration.
    EXPECT_EQ (info2.cardinality, 1);
}

TEST_F (FactoryTest, NullInfoPointersAreRefused)
{
    EXPECT_EQ (factory->getClassInfo (0, nullptr), kInvalidArgument);
    EXPECT_EQ (factory->getClassInfo2 (0, nullptr), kInvalidArgument);
    EXPECT_EQ (factory->getClassInfoUnicode (0, nullptr), kInvalidArgument);
}

TEST_F (FactoryTest, CreatedInstanceCarriesExactlyTheCallersReference)
{
    void* obj = nullptr;
    ASSERT_EQ (factory->createInstance (kCid8, Vst::IConnectionPoint::iid, &obj), kResultOk);
    EXPECT_EQ (Created::lastContext, &context);
    EXPECT_EQ (Created::live, 1);
    // `release` returning 0 and `live` dropping to 0 show that createInstance left exactly one
    // reference, the caller's.
    EXPECT_EQ (static_cast<FUnknown*> (obj)->release (), 0u);
    EXPECT_EQ (Created::live, 0);
}

struct CreateCase
{
    const char* what;
    const TUID* cid;
    bool connectionPoint; // asks for IConnectionPoint, else IPluginFactory (not answered)
};

class FactoryCreateFailure : public FactoryTest, public ::testing::WithParamInterface<CreateCase>
{
};

TEST_P (FactoryCreateFailure, GivesNoInterfaceAndLeaksNothing)
{
    const auto& c = GetParam ();
    // Starts as a non-null pointer, so the test can see that each failure writes nullptr back.
    void* obj = reinterpret_cast<void*> (0x1);
    EXPECT_EQ (factory->createInstance (*c.cid, c.connectionPoint ? Vst::IConnectionPoint::iid : IPluginFactory::iid,
                                        &obj),
               kNoInterface);
    EXPECT_EQ (obj, nullptr);
    EXPECT_EQ (Created::live, 0);
}

// An unregistered id, a create function that returns null, and a class that exists but does not
// answer IPluginFactory. In the last case the created object must still be destroyed, so `live`
// stays 0.
INSTANTIATE_TEST_SUITE_P (Cases, FactoryCreateFailure,
                          ::testing::Values (CreateCase {"unknown", &kUnknown, true},
                                             CreateCase {"creation fails", &kCidFail, true},
                                             CreateCase {"interface missing", &kCid2, false}),
                          [] (const auto& info) {
                              std::string name = info.param.what;
                              // Spaces become underscores so the case names are valid gtest names.
                              for (auto& ch : name)
                                  if (ch == ' ')
                                      ch = '_';
                              return name;
                          });

TEST_F (FactoryTest, CreateInstanceRefusesNullArguments)
{
    void* obj = nullptr;
    EXPECT_EQ (factory->createInstance (nullptr, Vst::IConnectionPoint::iid, &obj), kInvalidArgument);
    EXPECT_EQ (factory->createInstance (kCid8, nullptr, &obj), kInvalidArgument);
    EXPECT_EQ (factory->createInstance (kCid8, Vst::IConnectionPoint::iid, nullptr), kInvalidArgument);
}

TEST_F (FactoryTest, RegistryQueries)
{
    EXPECT_TRUE (factory->isClassRegistered (FUID::fromTUID (kCidW)));
    EXPECT_FALSE (factory->isClassRegistered (FUID::fromTUID (kUnknown)));
    factory->removeAllClasses ();
    EXPECT_EQ (factory->countClasses (), 0);
}

TEST_F (FactoryTest, AnswersTheThreeFactoryInterfaces)
{
    // All four ids yield the same IPluginFactory pointer, and each successful query adds a
    // reference that is released right away.
    for (const auto* iid : {&IPluginFactory::iid, &IPluginFactory2::iid, &IPluginFactory3::iid, &FUnknown::iid})
    {
        void* obj = nullptr;
        ASSERT_EQ (factory->queryInterface (*iid, &obj), kResultOk);
        EXPECT_EQ (obj, static_cast<IPluginFactory*> (factory.get ()));
        factory->release ();
    }
    void* obj = nullptr;
    EXPECT_EQ (factory->queryInterface (Vst::IComponent::iid, &obj), kNoInterface);
    EXPECT_EQ (obj, nullptr);
}

TEST_F (FactoryTest, DestructionClearsTheGlobalFactory)
{
    gPluginFactory = factory.get ();
    factory->addRef ();
    // Releasing back to one reference leaves `gPluginFactory` set; only dropping the last
    // reference clears it.
    EXPECT_EQ (factory->release (), 1u);
    EXPECT_EQ (gPluginFactory, factory.get ());
    factory = nullptr;
    EXPECT_EQ (gPluginFactory, nullptr);
}

TEST_F (FactoryTest, HostContextRunLoopFeedsTheModuleRunLoop)
{
    PumpedRunLoop runLoop;
    auto withLoop = owned (new FakeHostContext (nullptr, &runLoop));
    auto withoutLoop = owned (new FakeHostContext ());
    auto& holder = Linux::ModuleRunLoop::instance ();

    // `setHostContext` passes the context's run loop to the module holder. A context without one
    // clears the holder, and destroying the factory clears it as well.
    EXPECT_EQ (factory->setHostContext (withLoop), kResultTrue);
    EXPECT_EQ (holder.activeRunLoop (), &runLoop);
    EXPECT_EQ (factory->setHostContext (withoutLoop), kResultTrue);
    EXPECT_EQ (holder.activeRunLoop (), nullptr);

    factory->setHostContext (withLoop);
    factory = nullptr; // the host's run loop must not outlive the factory that got it
    EXPECT_EQ (holder.activeRunLoop (), nullptr);
}

} // namespace
} // namespace vst3test
