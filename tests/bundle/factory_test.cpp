// The factory as a host reads it from the loaded bundle: its information, its two classes through
// IPluginFactory, IPluginFactory2 and IPluginFactory3, creation by class id, and bad requests.

#include "bundlehost.h"

#include "pluginterfaces/vst/ivstaudioprocessor.h"
#include "pluginterfaces/vst/ivstcomponent.h"
#include "pluginterfaces/vst/ivsteditcontroller.h"

#include <cstring>

namespace vmeqbundle {
namespace {

using namespace Steinberg;

// One class as a host expects to find it: the index it asks for and the fields compared through
// all three info structures.
struct ExpectedClass
{
    int32 index;
    const char* category;
    const char* name;
    uint32 classFlags;
    const char* subCategories;
};

// The processor must be at index 0 and the controller at index 1; the class-id tests read ids by
// these same indices.
const ExpectedClass kClasses[] = {
    {0, "Audio Module Class", "Velmora EQ", 1, "Fx"},
    {1, "Component Controller Class", "Velmora EQController", 0, ""},
};

class BundleFactory : public BundleTest
{
protected:
    /// The class id of index as IPluginFactory reports it.
    void classId (int32 index, TUID cid)
    {
        // Zero-initialised, so a field the factory leaves unset reads as an empty string.
        PClassInfo info {};
        // ASSERT_EQ inside this void helper returns only from classId, not from the calling test.
        // If the lookup fails, cid keeps whatever the caller put in it, and the test carries on.
        ASSERT_EQ (module->factory ()->getClassInfo (index, &info), kResultOk);
        // TUID is a fixed-size array type, so sizeof copies the whole id, not a pointer's worth.
        std::memcpy (cid, info.cid, sizeof (TUID));
    }
};

TEST_F (BundleFactory, InformationNamesTheVendorAndUnicodeStrings)
{
    PFactoryInfo info {};
    ASSERT_EQ (module->factory ()->getFactoryInfo (&info), kResultOk);
    EXPECT_STREQ (info.vendor, "tolvane");
    EXPECT_EQ (info.flags, 16);
    EXPECT_GT (std::strlen (info.url), 0u);
    // rfind starting at position 0 can only match at the very start, so this checks the "mailto:"
    // prefix. The failure message prints the whole field.
    EXPECT_EQ (std::string (info.email).rfind ("mailto:", 0), 0u) << info.email;
    // The later tests call factory2 and factory3 without null checks, so these two expectations
    // guard them.
    EXPECT_NE (module->factory2 (), nullptr);
    EXPECT_NE (module->factory3 (), nullptr);
    // The two rows of kClasses. The out-of-range test uses 2 as the first index past the end.
    EXPECT_EQ (module->factory ()->countClasses (), 2);
}

TEST_F (BundleFactory, EachClassReadsTheSameThroughAllThreeInterfaces)
{
    for (const auto& expected : kClasses)
    {
        // Labels every failure inside the loop with the class being checked.
        SCOPED_TRACE (expected.name);
        PClassInfo info1 {};
        ASSERT_EQ (module->factory ()->getClassInfo (expected.index, &info1), kResultOk);
        EXPECT_EQ (info1.cardinality, PClassInfo::kManyInstances);
        EXPECT_STREQ (info1.category, expected.category);
        EXPECT_STREQ (info1.name, expected.name);

        PClassInfo2 info2 {};
        ASSERT_EQ (module->factory2 ()->getClassInfo2 (expected.index, &info2), kResultOk);
        // kClasses holds no ids, so each interface's cid is tied to the one IPluginFactory
        // reports.
        EXPECT_EQ (std::memcmp (info2.cid, info1.cid, sizeof (TUID)), 0);
        EXPECT_EQ (info2.cardinality, PClassInfo::kManyInstances);
        EXPECT_STREQ (info2.category, expected.category);
        EXPECT_STREQ (info2.name, expected.name);
        EXPECT_EQ (info2.classFlags, expected.classFlags);
        EXPECT_STREQ (info2.subCategories, expected.subCategories);
        EXPECT_STREQ (info2.vendor, "");
        EXPECT_STREQ (info2.version, "1.1.2.0");
        EXPECT_STREQ (info2.sdkVersion, "VST 3.7.9");

        PClassInfoW infoW {};
        ASSERT_EQ (module->factory3 ()->getClassInfoUnicode (expected.index, &infoW), kResultOk);
        EXPECT_EQ (std::memcmp (infoW.cid, info1.cid, sizeof (TUID)), 0);
        EXPECT_EQ (infoW.cardinality, PClassInfo::kManyInstances);
        // In PClassInfoW, category and subCategories are still narrow strings and are compared
        // directly. The name, vendor and version fields are UTF-16 and are converted using their
        // buffer sizes.
        EXPECT_STREQ (infoW.category, expected.category);
        EXPECT_EQ (vmeqhost::toUtf8 (infoW.name, PClassInfo::kNameSize), expected.name);
        EXPECT_EQ (infoW.classFlags, expected.classFlags);
        EXPECT_STREQ (infoW.subCategories, expected.subCategories);
        EXPECT_EQ (vmeqhost::toUtf8 (infoW.vendor, PClassInfo2::kVendorSize), "");
        EXPECT_EQ (vmeqhost::toUtf8 (infoW.version, PClassInfo2::kVersionSize), "1.1.2.0");
        EXPECT_EQ (vmeqhost::toUtf8 (infoW.sdkVersion, PClassInfo2::kVersionSize), "VST 3.7.9");
    }
}

TEST_F (BundleFactory, ClassIdsDifferAndTheProcessorNamesTheControllerClass)
{
    // Zero-filled, so if classId fails this stays an all-zero id.
    alignas (8) TUID processorCid {};
    alignas (8) TUID controllerCid {};
    classId (0, processorCid);
    classId (1, controllerCid);
    EXPECT_NE (std::memcmp (processorCid, controllerCid, sizeof (TUID)), 0);

    std::string error;
    auto component = module->create<Vst::IComponent> (processorCid, error);
    ASSERT_NE (component, nullptr) << error;
    alignas (8) TUID named {};
    // The processor writes the controller class it names; comparing the cidText forms makes a
    // mismatch print readable ids.
    ASSERT_EQ (component->getControllerClassId (named), kResultOk);
    EXPECT_EQ (vmeqhost::cidText (named), vmeqhost::cidText (controllerCid));

    auto controller = module->create<Vst::IEditController> (controllerCid, error);
    EXPECT_NE (controller, nullptr) << error;
}

TEST_F (BundleFactory, ClassIndexOutsideTheListIsRefusedByEveryInterface)
{
    // -1 lies below the list, 2 is just past the last of the two classes, and 1000 is far beyond
    // it.
    for (int32 index : {-1, 2, 1000})
    {
        SCOPED_TRACE (index);
        PClassInfo info1 {};
        PClassInfo2 info2 {};
        PClassInfoW infoW {};
        EXPECT_NE (module->factory ()->getClassInfo (index, &info1), kResultOk);
        EXPECT_NE (module->factory2 ()->getClassInfo2 (index, &info2), kResultOk);
        EXPECT_NE (module->factory3 ()->getClassInfoUnicode (index, &infoW), kResultOk);
    }
}

TEST_F (BundleFactory, CreationWithAnUnknownClassOrInterfaceGivesNoObject)
{
    alignas (8) TUID processorCid {};
    alignas (8) TUID controllerCid {};
    classId (0, processorCid);
    classId (1, controllerCid);
    alignas (8) TUID unknownCid {};
    // Every byte holds the same value; the test expects that no class has this id.
    std::memset (unknownCid, 0x5A, sizeof (TUID));

    struct Case
    {
        const char* what;
        const char* cid;
        const FUID& iid;
    };
    const Case cases[] = {
        {"unknown class", unknownCid, Vst::IComponent::iid},
        {"processor asked for the controller's interface", processorCid, Vst::IEditController::iid},
        {"controller asked for the processor's interface", controllerCid, Vst::IAudioProcessor::iid},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Starts the pointer at an address that must be overwritten, so only an explicit clear
        // passes.
        void* object = &unknownCid; // anything but null: the factory must clear it
        EXPECT_NE (module->factory ()->createInstance (c.cid, c.iid, &object), kResultOk);
        EXPECT_EQ (object, nullptr);
    }
}

} // namespace
} // namespace vmeqbundle
