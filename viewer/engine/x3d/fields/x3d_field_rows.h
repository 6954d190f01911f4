// Short forms of the rows of node class tables, for the components whose
// nodes declare many fields and only store what is read and written.
#pragma once

#include "viewer/engine/x3d/x3d_node.h"

#include <span>

constexpr TX3DFieldDescriptor Row(const char* name, TX3DFieldClass type, const char* defaultValue = nullptr)
{
    return {.Name = name, .Type = type, .Access = atInputOutput, .Default = defaultValue};
}

constexpr TX3DFieldDescriptor InitRow(const char* name, TX3DFieldClass type, const char* defaultValue = nullptr)
{
    return {.Name = name, .Type = type, .Access = atInitializeOnly, .Default = defaultValue};
}

constexpr TX3DFieldDescriptor InRow(const char* name, TX3DFieldClass type)
{
    return {.Name = name, .Type = type, .Access = atInputOnly};
}

constexpr TX3DFieldDescriptor OutRow(const char* name, TX3DFieldClass type)
{
    return {.Name = name, .Type = type, .Access = atOutputOnly};
}

// An SFNode or MFNode field accepting nodes of the classes.
constexpr TX3DFieldDescriptor NodeRow(const char* name, TX3DFieldClass type, std::span<const TX3DNodeClass> allowed,
                                      TX3DAccessType access = atInputOutput)
{
    return {.Name = name, .Type = type, .Access = access, .AllowedClasses = allowed};
}

// The class table <Class>Fields of a class whose list X3D_FIELDS_<Class>
// declares its fields (see X3D_FIELD_ROWS), for a file of many such classes.
#define X3D_FIELD_TABLE(Class) constexpr TX3DFieldDescriptor Class##Fields[] = {X3D_FIELD_ROWS(X3D_FIELDS_##Class)}
