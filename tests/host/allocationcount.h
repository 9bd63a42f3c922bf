#pragma once
/// Calls of the global operator new in this test binary so far. [any thread]
long allocationCount ();
