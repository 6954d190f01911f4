// Helpers of the tests of bound nodes and read scenes: a fake scene with
// the four bindable stacks, and a reader of classic text that keeps the
// warnings it gives.
#pragma once

#include "viewer/engine/base/bindable_stack.h"
#include "viewer/engine/x3d/reading/x3d_parser.h"
#include "viewer/engine/x3d/x3d_root_node.h"
#include "x3d_test_support.h"

#include <memory>
#include <string>

namespace x3d_test {

// Counts the set_bind requests each stack gets, and the visible changes.
class TBindingScene : public TFakeScene, public IX3DBindableStackOwner {
public:
    TBindableStackTime BindableStackTime() const override { return {Time.Seconds, Time.Ticks}; }
    TX3DBindableStackBasic* ViewpointStack() override { return &Viewpoints; }
    TX3DBindableStackBasic* NavigationInfoStack() override { return &NavigationInfos; }
    TX3DBindableStackBasic* BackgroundStack() override { return &Backgrounds; }
    TX3DBindableStackBasic* FogStack() override { return &Fogs; }
    void VisibleChangeHere() override { ++VisibleChanges; }

    TX3DBindableStack Viewpoints{this};
    TX3DBindableStack NavigationInfos{this};
    TX3DBindableStack Backgrounds{this};
    TX3DBindableStack Fogs{this};
    int VisibleChanges = 0;
};

// The root of the classic text (header included).
inline std::unique_ptr<TX3DRootNode> ReadClassic(const std::string& text)
{
    std::unique_ptr<TPeekCharStream> stream(StreamOver(text));
    return std::unique_ptr<TX3DRootNode>(LoadX3DClassicStream(*stream, ""));
}

// The first child of the root, of the class; null when it is another.
template <class TNodeClass> TNodeClass* FirstChild(const TX3DRootNode& root)
{
    return root.FdChildren->Count() > 0 ? dynamic_cast<TNodeClass*>(root.FdChildren->GetItem(0)) : nullptr;
}

}  // namespace x3d_test
