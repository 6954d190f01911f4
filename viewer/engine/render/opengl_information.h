// The "OpenGL information" text the viewer shows: versions, features,
// buffer depths, stack depths and limits of the current context, with CR
// LF line ends and no line end after the last line.
#pragma once

#include "viewer/engine/base/gl/gl_features.h"

#include <string>

// One line, no line end.
std::string DescribeVersion(const TGenericGLVersion& version);
// Several lines, no final line end.
std::string DescribeVendor(const TGLVersion& version);
// Needs a current context with the information records made; an OpenGL
// error left by the queries raises EOpenGLError.
std::string GLInformationReport();
