// The view factory: creation by "class", the walk along base creators and what stops it, and the
// description of a view's attributes through its chain.

#include "vstgui/lib/cview.h"
#include "vstgui/uidescription/uiattributes.h"
#include "vstgui/uidescription/uiviewfactory.h"

#include <gtest/gtest.h>
#include <vector>

using namespace VSTGUI;

namespace {

// The one log every RecordingCreator appends to, shared by all tests here; SetUp empties it. A
// function-local static exists from its first call, so it is usable whatever the order of static
// initialisation.
std::vector<std::string>& applyLog ()
{
    static std::vector<std::string> log;
    return log;
}

/// Logs each apply; answers `accepts`. Its one attribute is "<name>-attr", read back as its name.
class RecordingCreator : public ViewCreatorAdapter
{
public:
    // Registers itself as soon as it is built. name and base are kept as pointers, not copied, so
    // they must outlive the creator; string literals do. base may be nullptr, as in the registry
    // test.
    RecordingCreator (const char* name, const char* base, bool accepts = true)
    : name (name), base (base), accepts (accepts)
    {
        UIViewFactory::registerViewCreator (*this);
    }
    IdStringPtr getViewName () const override { return name; }
    IdStringPtr getBaseViewName () const override { return base; }
    // Each view starts at 5 x 5. A test can then tell whether the standard CView creator later
    // applied a "size".
    CView* create (const UIAttributes&, const IUIDescription*) const override { return new CView (CRect (0, 0, 5, 5)); }
    bool apply (CView*, const UIAttributes&, const IUIDescription*) const override
    {
        applyLog ().push_back (name);
        // The tests expect a false answer to keep the factory from applying any base creator after
        // this one.
        return accepts;
    }
    bool getAttributeNames (StringList& names) const override
    {
        names.push_back (attr ());
        return true;
    }
    // Only the creator's own attribute gets a type. Every other name answers kUnknownType, so the
    // type has to come from another creator in the chain.
    AttrType getAttributeType (const std::string& n) const override { return n == attr () ? kStringType : kUnknownType; }
    bool getAttributeValue (CView*, const std::string& n, std::string& value, const IUIDescription*) const override
    {
        if (n != attr ())
            return false;
        value = name;
        return true;
    }

private:
    // For example "TestMid" gives "TestMid-attr", and getAttributeValue reads it back as
    // "TestMid".
    std::string attr () const { return std::string (name) + "-attr"; }
    const char* name;
    const char* base;
    bool accepts;
};

// Registered during static initialisation, as a plug-in's creators are.
const RecordingCreator leaf ("TestLeaf", "TestMid");
// The chains used below: TestLeaf to TestMid to CView, a refuser directly on CView, two creators
// naming each other as base, and one whose base is never registered.
const RecordingCreator mid ("TestMid", "CView");
const RecordingCreator refuser ("TestRefuser", "CView", false);
const RecordingCreator loopA ("TestLoopA", "TestLoopB");
const RecordingCreator loopB ("TestLoopB", "TestLoopA");
const RecordingCreator orphan ("TestOrphan", "NoSuchBase");

class ViewFactoryFixture : public testing::Test
{
protected:
    // The creators outlive every test and keep appending, so each test starts from an empty log.
    void SetUp () override { applyLog ().clear (); }

    SharedPointer<CView> make (const char* className, const char* size = nullptr)
    {
        UIAttributes attributes;
        attributes.setAttribute ("class", className);
        if (size)
            attributes.setAttribute ("size", size);
        // owned adopts the reference createView hands back. A null result gives an empty pointer,
        // which the EXPECT_FALSE checks below rely on.
        return owned (factory.createView (attributes, nullptr));
    }

    UIViewFactory factory;
};

TEST_F (ViewFactoryFixture, AppliesOwnCreatorFirstThenEachBase)
{
    auto view = make ("TestLeaf", "40, 30");
    ASSERT_TRUE (view);
    // The most derived creator applies first, then each base in turn.
    EXPECT_EQ (applyLog (), (std::vector<std::string> {"TestLeaf", "TestMid"}));
    // The standard CView creator at the end of the chain took the size.
    EXPECT_EQ (view->getViewSize (), CRect (0, 0, 40, 30));
    EXPECT_STREQ (factory.getViewName (view), "TestLeaf");
}

TEST_F (ViewFactoryFixture, AnApplyThatRefusesStopsTheWalk)
{
    auto view = make ("TestRefuser", "40, 30");
    ASSERT_TRUE (view);
    EXPECT_EQ (applyLog (), (std::vector<std::string> {"TestRefuser"}));
    // The refusal stopped the walk before CView's creator, so "40, 30" was never applied and the
    // view kept create's 5 x 5.
    EXPECT_EQ (view->getViewSize (), CRect (0, 0, 5, 5));
}

TEST_F (ViewFactoryFixture, LoopsAndMissingBasesEndTheWalk)
{
    auto looped = make ("TestLoopA");
    ASSERT_TRUE (looped);
    // Each creator of the loop is applied once. The walk ends where it would come back to
    // TestLoopA instead of cycling.
    EXPECT_EQ (applyLog (), (std::vector<std::string> {"TestLoopA", "TestLoopB"}));
    applyLog ().clear ();
    EXPECT_TRUE (make ("TestOrphan"));
    // A base name with no creator ends the walk without failing the creation.
    EXPECT_EQ (applyLog (), (std::vector<std::string> {"TestOrphan"}));
}

TEST_F (ViewFactoryFixture, UnknownOrMissingClassMakesNoView)
{
    EXPECT_FALSE (make ("NoSuchClass"));
    // Attributes with no "class" at all also give no view.
    EXPECT_FALSE (factory.createView (UIAttributes (), nullptr));
    // A bare control is abstract in a description.
    EXPECT_FALSE (make ("CControl"));
}

TEST_F (ViewFactoryFixture, DescribesAttributesThroughTheChain)
{
    auto view = make ("TestLeaf", "40, 30");
    UIViewFactory::StringList names;
    ASSERT_TRUE (factory.getAttributeNamesForView (view, names));
    // At least three names: the two test attributes, then whatever CView's creator adds, including
    // "size".
    ASSERT_GE (names.size (), 3u);
    EXPECT_EQ (names.front (), "TestLeaf-attr");
    EXPECT_EQ (*std::next (names.begin ()), "TestMid-attr");
    EXPECT_NE (std::find (names.begin (), names.end (), "size"), names.end ());

    std::string value;
    ASSERT_TRUE (factory.getAttributeValue (view, "TestMid-attr", value, nullptr));
    EXPECT_EQ (value, "TestMid");
    ASSERT_TRUE (factory.getAttributeValue (view, "size", value, nullptr));
    EXPECT_EQ (value, "40, 30");
    EXPECT_FALSE (factory.getAttributeValue (view, "no-such-attr", value, nullptr));

    // The type comes from TestMid's creator, reached through TestLeaf, which answers kUnknownType
    // for it.
    EXPECT_EQ (factory.getAttributeType (view, "TestMid-attr"), IViewCreator::kStringType);
    EXPECT_EQ (factory.getAttributeType (view, "origin"), IViewCreator::kPointType);
    // A type can be asked by class name, without any view.
    EXPECT_EQ (factory.getAttributeType (std::string ("CTextEdit"), "control-tag"), IViewCreator::kTagType);
    // Attribute names are case-sensitive: "Origin" is not "origin".
    EXPECT_EQ (factory.getAttributeType (view, "Origin"), IViewCreator::kUnknownType);
}

TEST_F (ViewFactoryFixture, AViewMadeElsewhereHasNoClassUntilGivenOne)
{
    auto view = owned (new CView (CRect (0, 0, 1, 1)));
    EXPECT_EQ (factory.getViewName (view), nullptr);
    UIAttributes attributes;
    attributes.setAttribute ("origin", "3, 4");
    // Applying as "TestMid" gives the view that class. The origin "3, 4" moves the 1 x 1 view
    // without resizing it, hence CRect (3, 4, 4, 5).
    ASSERT_TRUE (factory.applyCustomViewAttributeValues (view, "TestMid", attributes, nullptr));
    EXPECT_STREQ (factory.getViewName (view), "TestMid");
    EXPECT_EQ (view->getViewSize (), CRect (3, 4, 4, 5));
    // A class with no creator is refused.
    EXPECT_FALSE (factory.applyCustomViewAttributeValues (view, "NoSuchClass", attributes, nullptr));
}

TEST (ViewFactoryRegistry, ALaterRegistrationReplacesAndUnregisterRemovesOnlyItself)
{
    // Both creators register under the same name. The one registered later is the one the registry
    // answers with.
    RecordingCreator first ("TestReplaced", nullptr);
    RecordingCreator second ("TestReplaced", nullptr);
    EXPECT_EQ (UIViewFactory::getViewCreator ("TestReplaced"), &second);
    // Unregistering the replaced creator must not remove the one that replaced it.
    UIViewFactory::unregisterViewCreator (first);
    EXPECT_EQ (UIViewFactory::getViewCreator ("TestReplaced"), &second);
    UIViewFactory::unregisterViewCreator (second);
    EXPECT_EQ (UIViewFactory::getViewCreator ("TestReplaced"), nullptr);
}

TEST (ViewFactoryRegistry, StandardCreatorsArePresent)
{
    // The standard creators are expected to be registered without any test code doing it.
    for (const char* name : {"CView", "CViewContainer", "CControl", "CParamDisplay", "CTextLabel", "CTextEdit",
                             "COnOffButton", "CCheckBox", "COptionMenu"})
        EXPECT_NE (UIViewFactory::getViewCreator (name), nullptr) << name;
}

} // namespace
