// Building an editor's view tree from a description: nesting, tags and listeners, custom views,
// template attributes, and the scope and lifetime of sub-controllers.

#include "vstgui/lib/controls/cbuttons.h"
#include "vstgui/lib/controls/ctextedit.h"
#include "vstgui/lib/cviewcontainer.h"
#include "vstgui/uidescription/icontroller.h"
#include "vstgui/uidescription/uidescription.h"

#include <gtest/gtest.h>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

using namespace VSTGUI;

namespace {

// Builds views from a description with three templates and checks the resulting tree, tags,
// listeners and controllers. EditorController is the top controller: it supplies the custom view
// named Special, records each view it verifies, and creates a ScopedController for sub-controller
// Scoped, which verifies the views inside its element. Each ScopedController and the
// DeleteWatchers it attaches append to one shared log as views and controllers are deleted, so
// tests can check the order in which a released tree goes. DescriptionFixture parses the text for
// each test, and build also checks that creation reported no error.
const char* const kEditorDescription = R"(<?xml version="1.0" encoding="UTF-8"?>
<vstgui-ui-description version="1">
  <colors><color name="bg" rgb="#101418"/></colors>
  <control-tags>
    <control-tag name="Bypass" tag="0"/>
    <control-tag name="Level" tag="2"/>
  </control-tags>
  <template name="view" size="400, 300" minSize="200, 150" maxSize="800, 600" background-color="bg">
    <view class="CViewContainer" origin="10, 10" size="200, 100" tooltip="panel">
      <view class="COnOffButton" origin="5, 5" size="20, 20" control-tag="Bypass" tooltip="bypass"/>
      <view class="CTextEdit" origin="30, 5" size="60, 20" control-tag="Level" title="0.0 dB" tooltip="level"/>
      <view class="CTextLabel" origin="30, 30" size="60, 20" title="Level" tooltip="caption"/>
    </view>
    <view class="CTextEdit" custom-view-name="Special" origin="0, 200" size="50, 20" control-tag="7" tooltip="special"/>
    <view class="CViewContainer" origin="220, 10" size="100, 100" sub-controller="Scoped" tooltip="scope">
      <view class="COnOffButton" origin="0, 0" size="10, 10" control-tag="Bypass" tooltip="scoped-button"/>
      <view class="CView" origin="0, 20" size="10, 10" tooltip="scoped-view"/>
    </view>
  </template>
  <template name="leafScope" size="50, 50">
    <view class="CView" origin="1, 1" size="10, 10" sub-controller="Scoped" tooltip="leaf"/>
  </template>
  <template name="droppedScope" size="50, 50">
    <view class="CView" size="10, 10" sub-controller="Scoped" tooltip="drop-me"/>
  </template>
</vstgui-ui-description>)";

// Identifies a view by its tooltip attribute; the template's root element has none, so it shows as
// (root).
std::string tooltip (const UIAttributes& attributes)
{
    const auto* text = attributes.getAttributeValue ("tooltip");
    return text ? *text : std::string ("(root)");
}

/// The order of deletions, shared by every watcher and controller of a test.
using EventLog = std::vector<std::string>;

/// Notes a view's deletion in the log.
class DeleteWatcher : public ViewListenerAdapter
{
public:
    DeleteWatcher (EventLog& log, std::string label) : log (log), label (std::move (label)) {}
    // The watcher is created with new in verifyView and frees itself here. It unregisters first so
    // that the view never keeps a pointer to a destroyed listener.
    void viewWillDelete (CView* view) override
    {
        view->unregisterViewListener (this);
        log.push_back ("view " + label);
        delete this;
    }

private:
    EventLog& log;
    std::string label;
};

/// A sub-controller that, like the editor's curve controller, listens to the views of its scope
/// and must never touch one after it is gone.
class ScopedController : public IController, public ViewListenerAdapter
{
public:
    ScopedController (EventLog& log, std::vector<std::string>& verified) : log (log), verified (verified) {}
    // Unregisters from each view still listed. Views already deleted removed themselves in
    // viewWillDelete, so the loop never reaches a freed view.
    ~ScopedController () noexcept override
    {
        for (auto* view : views)
            view->unregisterViewListener (this);
        log.push_back ("controller deleted");
    }
    CView* verifyView (CView* view, const UIAttributes& attributes, const IUIDescription*) override
    {
        verified.push_back (tooltip (attributes));
        // Rejects the view: forget releases the factory's reference, and returning nullptr keeps
        // the element out of the tree.
        if (tooltip (attributes) == "drop-me")
        {
            view->forget ();
            return nullptr;
        }
        // The controller listens so it can drop the view from views when the view is deleted,
        // while the watcher logs the deletion.
        view->registerViewListener (this);
        view->registerViewListener (new DeleteWatcher (log, tooltip (attributes)));
        views.push_back (view);
        return view;
    }
    void viewWillDelete (CView* view) override
    {
        view->unregisterViewListener (this);
        // Every view this listener hears from was pushed in verifyView, so find locates it.
        views.erase (std::find (views.begin (), views.end (), view));
    }

private:
    EventLog& log;
    std::vector<std::string>& verified;
    std::vector<CView*> views;
};

class SpecialEdit : public CTextEdit
{
public:
    SpecialEdit () : CTextEdit (CRect (0, 0, 1, 1), nullptr, -1) {}
};

class EditorController : public IController
{
public:
    // Returns a SpecialEdit only for custom-view-name Special; nullptr lets the description build
    // the element from its class. The custom-view test expects the element's attributes to be
    // applied to the returned view as well.
    CView* createView (const UIAttributes& attributes, const IUIDescription*) override
    {
        const auto* name = attributes.getAttributeValue (IUIDescription::kCustomViewName);
        return (name && *name == "Special") ? new SpecialEdit : nullptr;
    }
    CView* verifyView (CView* view, const UIAttributes& attributes, const IUIDescription*) override
    {
        verified.push_back (tooltip (attributes));
        return view;
    }
    // Each Scoped element gets a fresh ScopedController, counted in subControllersMade. The
    // release test shows that the view then owns it.
    IController* createSubController (UTF8StringPtr name, const IUIDescription*) override
    {
        if (std::string (name) != "Scoped")
            return nullptr;
        ++subControllersMade;
        return new ScopedController (log, scopedVerified);
    }

    std::vector<std::string> verified;
    std::vector<std::string> scopedVerified;
    EventLog log;
    int subControllersMade {0};
};

class DescriptionFixture : public testing::Test
{
protected:
    void SetUp () override
    {
        ASSERT_TRUE (description.parseText (kEditorDescription)) << description.getLastErrorMessage ();
    }

    // EXPECT is used rather than ASSERT because ASSERT cannot be used in a function that returns a
    // value.
    SharedPointer<CView> build (const char* templateName, IController* c)
    {
        auto view = owned (description.createView (templateName, c));
        EXPECT_EQ (description.getLastError (), UIDescription::Error::None) << description.getLastErrorMessage ();
        return view;
    }

    // view must be a container.
    static CView* child (CView* view, uint32_t index) { return view->asViewContainer ()->getView (index); }

    UIDescription description;
    EditorController controller;
};

TEST_F (DescriptionFixture, NestedContainersAndControlsLoadIntoATree)
{
    auto root = build ("view", &controller);
    ASSERT_TRUE (root);
    auto* rootContainer = root->asViewContainer ();
    ASSERT_NE (rootContainer, nullptr);
    EXPECT_EQ (root->getViewSize (), CRect (0, 0, 400, 300));
    EXPECT_EQ (rootContainer->getBackgroundColor (), CColor (0x10, 0x14, 0x18, 255));
    ASSERT_EQ (rootContainer->getNbViews (), 3u);

    CView* panel = child (root, 0);
    ASSERT_NE (panel->asViewContainer (), nullptr);
    ASSERT_EQ (panel->asViewContainer ()->getNbViews (), 3u);
    // origin 10, 10 and size 200, 100 give the rect 10, 10, 210, 110.
    EXPECT_EQ (panel->getViewSize (), CRect (10, 10, 210, 110));

    auto* button = dynamic_cast<COnOffButton*> (child (panel, 0));
    auto* edit = dynamic_cast<CTextEdit*> (child (panel, 1));
    auto* label = dynamic_cast<CTextLabel*> (child (panel, 2));
    ASSERT_TRUE (button && edit && label);
    EXPECT_EQ (edit->getViewSize (), CRect (30, 5, 90, 25)) << "children are placed in their container's coordinates";
    // Bypass maps to tag 0 and Level to 2 through the control-tags list, while a label without
    // control-tag keeps -1.
    EXPECT_EQ (button->getTag (), 0);
    EXPECT_EQ (edit->getTag (), 2);
    EXPECT_EQ (label->getTag (), -1);
    EXPECT_EQ (label->getText (), "Level");
    // Tagged controls report to the controller; an untagged label to no one.
    EXPECT_EQ (button->getListener (), &controller);
    EXPECT_EQ (edit->getListener (), &controller);
    EXPECT_EQ (label->getListener (), nullptr);
}

TEST_F (DescriptionFixture, CustomViewComesFromTheControllerWithTheClassAttributes)
{
    auto root = build ("view", &controller);
    ASSERT_TRUE (root);
    // Index 1 is the Special element. Its size, tag and listener come from the element's
    // attributes even though the controller built the view.
    auto* special = dynamic_cast<SpecialEdit*> (child (root, 1));
    ASSERT_NE (special, nullptr);
    EXPECT_EQ (special->getViewSize (), CRect (0, 200, 50, 220));
    EXPECT_EQ (special->getTag (), 7);
    EXPECT_EQ (special->getListener (), &controller);
}

TEST_F (DescriptionFixture, WithoutAControllerTheClassMakesEveryViewAndNoOneListens)
{
    auto root = build ("view", nullptr);
    ASSERT_TRUE (root);
    auto* edit = dynamic_cast<CTextEdit*> (child (root, 1));
    ASSERT_NE (edit, nullptr);
    // With no controller the class attribute decides, so the element becomes a plain CTextEdit,
    // and the Scoped container gets no controller either.
    EXPECT_EQ (dynamic_cast<SpecialEdit*> (edit), nullptr);
    EXPECT_EQ (edit->getTag (), 7);
    EXPECT_EQ (edit->getListener (), nullptr);
    EXPECT_EQ (getViewController (child (root, 2)), nullptr);
}

TEST_F (DescriptionFixture, TemplateAttributesGiveTheEditorItsSizes)
{
    CPoint size, minSize, maxSize;
    const auto* attributes = description.getViewAttributes ("view");
    ASSERT_NE (attributes, nullptr);
    ASSERT_TRUE (description.getTemplateSize ("view", size));
    ASSERT_TRUE (attributes->getPointAttribute (UIDescription::kTemplateAttributeMinSize, minSize));
    ASSERT_TRUE (attributes->getPointAttribute (UIDescription::kTemplateAttributeMaxSize, maxSize));
    EXPECT_EQ (size, CPoint (400, 300));
    EXPECT_EQ (minSize, CPoint (200, 150));
    EXPECT_EQ (maxSize, CPoint (800, 600));
    // Template names are case-sensitive.
    EXPECT_EQ (description.getViewAttributes ("View"), nullptr);
    std::list<const std::string*> names;
    description.collectTemplateViewNames (names);
    EXPECT_EQ (names.size (), 3u);
}

TEST_F (DescriptionFixture, EachControllerVerifiesExactlyTheViewsOfItsScope)
{
    auto root = build ("view", &controller);
    ASSERT_TRUE (root);
    // Children are verified before their container; the scoped element and its children go to
    // the sub-controller only.
    EXPECT_EQ (controller.verified,
               (std::vector<std::string> {"bypass", "level", "caption", "panel", "special", "(root)"}));
    // The scope container is verified after its own children, in the same children-first order the
    // top controller sees.
    EXPECT_EQ (controller.scopedVerified, (std::vector<std::string> {"scoped-button", "scoped-view", "scope"}));

    CView* scope = child (root, 2);
    auto* scopedButton = dynamic_cast<CControl*> (child (scope, 0));
    ASSERT_NE (scopedButton, nullptr);
    EXPECT_EQ (scopedButton->getTag (), 0);
    // The scoped button reports to the sub-controller attached to its container, not to the top
    // controller, though its tag name resolves through the same list.
    EXPECT_EQ (scopedButton->getListener (), getViewController (scope));
    // With the second argument true, the plain view's lookup reaches its container's controller;
    // with false it returns nullptr.
    EXPECT_EQ (getViewController (child (scope, 1), true), getViewController (scope));
    EXPECT_EQ (getViewController (child (scope, 1), false), nullptr);
}

TEST_F (DescriptionFixture, TheViewOwnsItsSubControllerAndItsChildrenGoFirst)
{
    auto root = build ("view", &controller);
    ASSERT_TRUE (root);
    EXPECT_EQ (controller.subControllersMade, 1);
    EXPECT_TRUE (controller.log.empty ());
    // Releasing the last reference deletes the tree, and the controller's entry comes after both
    // scoped views' entries.
    root = nullptr;
    ASSERT_FALSE (controller.log.empty ());
    EXPECT_EQ (controller.log.back (), "controller deleted");
    EXPECT_NE (std::find (controller.log.begin (), controller.log.end (), "view scoped-button"), controller.log.end ());
    EXPECT_NE (std::find (controller.log.begin (), controller.log.end (), "view scoped-view"), controller.log.end ());
}

TEST_F (DescriptionFixture, ASubControllerOnALeafViewStopsListeningBeforeTheViewGoes)
{
    auto root = build ("leafScope", &controller);
    ASSERT_TRUE (root);
    EXPECT_EQ (controller.scopedVerified, (std::vector<std::string> {"leaf"}));
    ASSERT_NE (getViewController (child (root, 0)), nullptr);
    root = nullptr; // under the sanitizer build, a touch of the deleted view would show here
    // The leaf view's deletion is logged before the controller's, so by then viewWillDelete has
    // already removed the view from the controller's list.
    EXPECT_EQ (controller.log, (std::vector<std::string> {"view leaf", "controller deleted"}));
}

TEST_F (DescriptionFixture, ASubControllerWhoseElementYieldsNoViewIsDeletedAtOnce)
{
    auto root = build ("droppedScope", &controller);
    ASSERT_TRUE (root);
    // verifyView returned nullptr for drop-me, so the root stays empty. The controller made for
    // that element is already deleted when build returns, and no view entry appears because no
    // watcher was attached.
    EXPECT_EQ (root->asViewContainer ()->getNbViews (), 0u);
    EXPECT_EQ (controller.log, (std::vector<std::string> {"controller deleted"}));
}

TEST_F (DescriptionFixture, EveryCallBuildsAnIndependentTree)
{
    // Both builds share one top controller, but each gets its own sub-controller. So releasing
    // first deletes exactly one, and second's tagged controls still report to controller.
    auto first = build ("view", &controller);
    auto second = build ("view", &controller);
    ASSERT_TRUE (first && second);
    EXPECT_NE (first.get (), second.get ());
    EXPECT_EQ (controller.subControllersMade, 2);
    first = nullptr;
    EXPECT_EQ (std::count (controller.log.begin (), controller.log.end (), "controller deleted"), 1);
    EXPECT_EQ (dynamic_cast<CControl*> (child (child (second, 0), 0))->getListener (), &controller);
}

TEST (DescriptionFile, ReadsAFileAndReportsAMissingOne)
{
    // Writes the same description to a temporary file so that parse reads it from disk; the file
    // is removed after parsing.
    const std::string path = testing::TempDir () + "uidescription_test.uidesc";
    {
        std::ofstream out (path);
        out << kEditorDescription;
    }
    UIDescription fromFile (CResourceDescription (path.c_str ()));
    EXPECT_TRUE (fromFile.parse ()) << fromFile.getLastErrorMessage ();
    EXPECT_NE (fromFile.getViewAttributes ("view"), nullptr);
    std::remove (path.c_str ());

    UIDescription missing (CResourceDescription ((path + ".missing").c_str ()));
    EXPECT_FALSE (missing.parse ());
    // A missing file fails with FileNotReadable, and a later createView then returns no view and
    // reports NotParsed.
    EXPECT_EQ (missing.getLastError (), UIDescription::Error::FileNotReadable);
    EXPECT_EQ (owned (missing.createView ("view", nullptr)), nullptr);
    EXPECT_EQ (missing.getLastError (), UIDescription::Error::NotParsed);
}

} // namespace
