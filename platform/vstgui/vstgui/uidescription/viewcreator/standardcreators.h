#pragma once
// The view creators of this layer's own classes. Each lives in a function-local static so that
// the factory can add them whenever its registry first comes to life.

#include "vstgui/uidescription/iviewcreator.h"

namespace VSTGUI {
namespace UIViewCreator {

const IViewCreator& viewCreator ();
const IViewCreator& viewContainerCreator ();
const IViewCreator& controlCreator ();
const IViewCreator& paramDisplayCreator ();
const IViewCreator& textLabelCreator ();
const IViewCreator& textEditCreator ();
const IViewCreator& onOffButtonCreator ();
const IViewCreator& checkBoxCreator ();
const IViewCreator& optionMenuCreator ();

} // namespace UIViewCreator
} // namespace VSTGUI
