// The view attribute store: opaque bytes by 32-bit id, as the knob text keeps its drag record.

#include "vstgui/lib/cview.h"
#include <gtest/gtest.h>

using namespace VSTGUI;

namespace {
// The id used by every test below, built from four characters.
constexpr CViewAttributeID kDragRecord = makeViewAttributeID ('k', 't', 'm', 's');
}

TEST (ViewAttributes, FourCharacterCodePutsTheFirstCharacterHighest)
{
    // The first character ends up in the most significant byte, so the id reads as the characters
    // in order when written in hex.
    EXPECT_EQ (kDragRecord, 0x6b746d73u);
}

TEST (ViewAttributes, PointerSizedAttributeRoundTripsAndIsRemoved)
{
    auto view = makeOwned<CView> (CRect (0, 0, 10, 10));
    int record = 42;
    int* stored = &record;
    // The stored bytes are the pointer itself (the address of stored is passed), not the int, so
    // size is sizeof (void*) and the read-back pointer equals &record.
    ASSERT_TRUE (view->setAttribute (kDragRecord, sizeof (stored), &stored));

    uint32_t size = 0;
    ASSERT_TRUE (view->getAttributeSize (kDragRecord, size));
    EXPECT_EQ (size, sizeof (void*));
    int* readBack = nullptr;
    uint32_t outSize = 0;
    ASSERT_TRUE (view->getAttribute (kDragRecord, sizeof (readBack), &readBack, outSize));
    EXPECT_EQ (readBack, &record);
    EXPECT_EQ (outSize, sizeof (void*));

    // Remove succeeds once; after that, both the size lookup and a second remove report absence.
    EXPECT_TRUE (view->removeAttribute (kDragRecord));
    EXPECT_FALSE (view->getAttributeSize (kDragRecord, size));
    EXPECT_FALSE (view->removeAttribute (kDragRecord));
}

TEST (ViewAttributes, ReadRefusesAMissingAttributeOrATooSmallBuffer)
{
    auto view = makeOwned<CView> (CRect (0, 0, 10, 10));
    double value = 1.5;
    uint32_t outSize = 99;
    double out = 0.;
    // Reading a missing id fails, even with a large enough buffer.
    EXPECT_FALSE (view->getAttribute (kDragRecord, sizeof (out), &out, outSize));

    ASSERT_TRUE (view->setAttribute (kDragRecord, value));
    float tooSmall = 0.f;
    // A 4-byte buffer is refused for the 8-byte double; the typed overload reads it back whole.
    EXPECT_FALSE (view->getAttribute (kDragRecord, sizeof (tooSmall), &tooSmall, outSize));
    EXPECT_TRUE (view->getAttribute (kDragRecord, out));
    EXPECT_EQ (out, 1.5);
}

TEST (ViewAttributes, SetReplacesAndCopyCarriesAttributes)
{
    auto view = makeOwned<CView> (CRect (0, 0, 10, 10));
    ASSERT_TRUE (view->setAttribute (kDragRecord, int32_t {1}));
    // A second set on the same id replaces the first, so the size becomes 8, the size of int64_t.
    ASSERT_TRUE (view->setAttribute (kDragRecord, int64_t {7}));
    uint32_t size = 0;
    ASSERT_TRUE (view->getAttributeSize (kDragRecord, size));
    EXPECT_EQ (size, 8u);
    // Null data with a non-zero size is refused, and the 8-byte value stays.
    EXPECT_FALSE (view->setAttribute (kDragRecord, 4, nullptr));

    // newCopy carries the attribute, so the copy reads back 7.
    auto copy = owned (view->newCopy ());
    int64_t out = 0;
    EXPECT_TRUE (copy->getAttribute (kDragRecord, out));
    EXPECT_EQ (out, 7);
}
