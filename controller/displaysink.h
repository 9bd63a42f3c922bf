#pragma once
// What the controller's display-block receiver hands each block to. The EQ-curve
// sub-controller implements it and passes the block on to its view; a sub-controller
// that has no view ignores the block.

namespace tolvane {

struct DisplayBlock;

class DisplaySink
{
public:
    virtual ~DisplaySink () = default;

    /// [UI thread] One whole block; its memory is valid only during the call.
    virtual void showDisplayBlock (const DisplayBlock& block) = 0;
};

} // namespace tolvane
