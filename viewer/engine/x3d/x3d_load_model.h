// The one entry through which the engine turns a model URL into a node
// graph: the reader is chosen by the URL's MIME type. Next to it, the
// loading of model sequences for precalculated animations and the builders
// of camera nodes that the readers of other formats use.
#pragma once

#include "viewer/engine/base/box_3d.h"
#include "viewer/engine/base/value_lists.h"
#include "viewer/engine/base/vectors.h"
#include "viewer/engine/x3d/x3d_node.h"
#include "viewer/engine/x3d/x3d_root_node.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// A new root node of the model at the URL; the caller owns it. With
// allowStandardInput the URL "-" reads classic VRML/X3D from the standard
// input. A MIME type no reader serves gives null when
// nilOnUnrecognizedFormat, else the Exception "Unrecognized file type ...".
// Errors of the readers and of the download propagate.
TX3DRootNode* LoadModelFromUrl(const std::string& url, bool allowStandardInput, bool nilOnUnrecognizedFormat);
// The MIME types LoadModelFromUrl has a reader for, in the order it compares them.
std::vector<std::string_view> ModelReaderMimeTypes();

// Appends the models of a precalculated animation to modelRoots (which
// should own them) with their times in seconds to times. A URL that is not
// an animation file gives one model at time 0, one scene per time, epsilon
// 0, no loop and no backwards play.
void LoadModelSequence(const std::string& url, bool allowStandardInput, TX3DNodeList& modelRoots, TSingleList& times,
                       std::int32_t& scenesPerTime, float& equalityEpsilon, bool& timeLoop, bool& timeBackwards);

// A new node (the caller owns it) placing a camera at position looking
// along direction with up, in a world whose gravity points against
// gravityUp. viewpointNode receives the camera node inside it, which may be
// the result itself. Version 0 makes VRML 1.0 nodes, 1 VRML 97/X3D nodes;
// any other version is an EInternalError. The nodes get an empty name and
// the base URL.
TX3DNode* MakeCameraNode(int version, const std::string& baseUrl, const TVector3Single& position,
                         const TVector3Single& direction, const TVector3Single& up, const TVector3Single& gravityUp,
                         TX3DNode*& viewpointNode);
TX3DNode* MakeCameraNode(int version, const std::string& baseUrl, const TVector3Single& position,
                         const TVector3Single& direction, const TVector3Single& up, const TVector3Single& gravityUp);

// MakeCameraNode of the camera that CameraViewForBox gives for the box.
TX3DNode* MakeCameraNodeForBox(int version, const std::string& baseUrl, const TBox3D& box, int directionAxis,
                               int upAxis, bool directionPositive, bool upPositive);
