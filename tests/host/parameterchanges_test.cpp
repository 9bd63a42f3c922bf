/*
 * Checks the host's ParameterChanges container: each parameter id gets one queue, placed in the
 * order ids first arrive, and each queue keeps its points sorted by sample offset, with a repeated
 * offset replacing the value already there. Fixed capacities refuse any parameter or point that
 * does not fit, and clear() empties the queues but keeps them for reuse.
 */
#include "host/parameterchanges.h"

#include <gtest/gtest.h>

using namespace Steinberg;
using namespace Steinberg::Vst;
using namespace vmeqhost;

namespace {

// Reads every point of a queue back as (offset, value) pairs in index order, so a whole queue can
// be compared with one EXPECT_EQ. Any point that getPoint refuses fails the test.
std::vector<std::pair<int32, double>> pointsOf (IParamValueQueue& queue)
{
    std::vector<std::pair<int32, double>> points;
    for (int32 i = 0; i < queue.getPointCount (); ++i)
    {
        int32 offset = 0;
        ParamValue value = 0;
        EXPECT_EQ (queue.getPoint (i, offset, value), kResultOk);
        points.emplace_back (offset, value);
    }
    return points;
}

} // namespace

TEST (ParameterChanges, OneQueuePerParameterPointsInOffsetOrder)
{
    ParameterChanges changes;
    EXPECT_TRUE (changes.add (19, 100, 0.7));
    EXPECT_TRUE (changes.add (2, 0, 0.5));
    EXPECT_TRUE (changes.add (19, 10, 0.6));
    EXPECT_TRUE (changes.add (19, 100, 0.9)) << "same offset replaces";
    ASSERT_EQ (changes.getParameterCount (), 2);
    // Parameter 19 was added first, so its queue is index 0 even though parameter 2 has the lower
    // id. Its offset-10 point, added later, sorts before offset 100.
    EXPECT_EQ (changes.getParameterData (0)->getParameterId (), 19u);
    EXPECT_EQ (pointsOf (*changes.getParameterData (0)),
               (std::vector<std::pair<int32, double>> {{10, 0.6}, {100, 0.9}}));
    ParamValue last = 0;
    ASSERT_TRUE (changes.lastValue (19, last));
    EXPECT_EQ (last, 0.9);
    EXPECT_FALSE (changes.lastValue (3, last));
}

TEST (ParameterChanges, PluginSideAddingFindsTheExistingQueue)
{
    ParameterChanges changes;
    int32 index = -1;
    IParamValueQueue* first = changes.addParameterData (7, index);
    ASSERT_NE (first, nullptr);
    EXPECT_EQ (index, 0);
    EXPECT_EQ (changes.addParameterData (7, index), first);
    int32 pointIndex = -1;
    EXPECT_EQ (first->addPoint (20, 0.2, pointIndex), kResultOk);
    EXPECT_EQ (first->addPoint (5, 0.1, pointIndex), kResultOk);
    EXPECT_EQ (pointIndex, 0) << "inserted before the later point";
    EXPECT_EQ (first->addPoint (-1, 0.1, pointIndex), kResultFalse);
}

TEST (ParameterChanges, RefusesWhatDoesNotFitAndBadIndexes)
{
    // Both limits are 2 here: the calls below show room for two parameter queues and two points in
    // each queue.
    ParameterChanges changes (2, 2);
    EXPECT_TRUE (changes.add (1, 0, 0.0));
    EXPECT_TRUE (changes.add (2, 0, 0.0));
    EXPECT_FALSE (changes.add (3, 0, 0.0)) << "all queues taken";
    EXPECT_TRUE (changes.add (1, 1, 0.0));
    EXPECT_FALSE (changes.add (1, 2, 0.0)) << "queue full";
    EXPECT_TRUE (changes.add (1, 1, 0.5)) << "a full queue still replaces at an existing offset";

    EXPECT_EQ (changes.getParameterData (-1), nullptr);
    EXPECT_EQ (changes.getParameterData (2), nullptr);
    int32 offset = 0;
    ParamValue value = 0;
    EXPECT_EQ (changes.getParameterData (0)->getPoint (2, offset, value), kResultFalse);
    EXPECT_EQ (changes.getParameterData (0)->getPoint (-1, offset, value), kResultFalse);

    changes.clear ();
    EXPECT_EQ (changes.getParameterCount (), 0);
    // After clear the count is zero but the queue storage remains, so parameter 9 fits even though
    // both queues were taken before.
    EXPECT_TRUE (changes.add (9, 0, 1.0)) << "cleared queues are reused";
    EXPECT_EQ (changes.getParameterData (0)->getPointCount (), 1);
}
