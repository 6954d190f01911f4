#include "viewer/engine/x3d/fields/x3d_field_lists.h"

#include "viewer/engine/x3d/fields/x3d_multi_fields.h"
#include "viewer/engine/x3d/fields/x3d_node_fields.h"
#include "viewer/engine/x3d/fields/x3d_single_fields.h"

#include <memory>

std::int32_t TX3DFieldList::IndexOfName(std::string_view name) const
{
    for (std::int32_t i = 0; i < Count(); ++i)
        if (Items(i)->IsName(name))
            return i;
    return -1;
}

std::int32_t TX3DFieldList::IndexOfExposedEvent(std::string_view eventName, TX3DEvent*& event) const
{
    constexpr std::string_view setPrefix = "set_";
    constexpr std::string_view changedSuffix = "_changed";
    bool inEvent;
    std::string_view fieldName;
    if (eventName.starts_with(setPrefix)) {
        fieldName = eventName.substr(setPrefix.size());
        inEvent = true;
    } else if (eventName.ends_with(changedSuffix)) {
        fieldName = eventName.substr(0, eventName.size() - changedSuffix.size());
        inEvent = false;
    } else {
        return -1;
    }
    const std::int32_t index = IndexOfName(fieldName);
    if (index < 0 || !Items(index)->Exposed())
        return -1;
    event = Items(index)->ExposedEvents(inEvent);
    return index;
}

std::int32_t TX3DEventList::IndexOfName(std::string_view name) const
{
    for (std::int32_t i = 0; i < Count(); ++i)
        if (Items(i)->IsName(name))
            return i;
    return -1;
}

// ---------------------------------------------------------------------------
// Registry

void TX3DFieldsManager::RegisterClass(TX3DFieldClass fieldClass)
{
    m_classes.AddObject(fieldClass->X3DType, const_cast<TX3DFieldClassInfo*>(fieldClass));
}

void TX3DFieldsManager::RegisterClasses(std::initializer_list<TX3DFieldClass> fieldClasses)
{
    for (TX3DFieldClass c : fieldClasses)
        RegisterClass(c);
}

TX3DFieldClass TX3DFieldsManager::X3DTypeToClass(std::string_view typeName) const
{
    const std::int32_t index = m_classes.IndexOf(typeName);
    return index < 0 ? nullptr : static_cast<TX3DFieldClass>(m_classes.Objects(index));
}

namespace {

std::unique_ptr<TX3DFieldsManager> FieldsManager;

// Registers the classes at program start, as soon as this unit is linked in.
struct TX3DFieldsUnitInitialization {
    TX3DFieldsUnitInitialization() { InitializeX3DFieldsUnit(); }
} FieldsUnitInitialization;

constexpr const char* ChangeFlagTexts[X3DChangeFlagCount] = {
    "Visible Geometry",
    "Visible Non-Geometry",
    "Camera",
    "Redisplay",
    "Transform",
    "Coordinate",
    "VRML 1.0 State (but not affecting geometry or Coordinate)",
    "VRML 1.0 State (affecting geometry, but not Coordinate)",
    "Material",
    "Blending",
    "Light active property",
    "Light location/direction",
    "Light for shadow volumes",
    "Switch choice",
    "Color node",
    "Texture coordinate",
    "Texture transform",
    "Geometry",
    "Environmental sensor bounds",
    "Time stop/start/pause/resume",
    "Viewpoint vectors",
    "Viewpoint projection",
    "Texture image",
    "Texture renderer properties",
    "TextureProperties node",
    "Shadow caster",
    "Generated texture update",
    "FontStyle",
    "HeadLight on",
    "ClipPlane",
    "X3DDragSensorNode.enabled",
    "NavigationInfo",
    "ScreenEffect.enabled",
    "Background",
    "Everything",
    "Shadow maps"};

}  // namespace

TX3DFieldsManager& FieldsManagerInstance()
{
    if (!FieldsManager)
        FieldsManager = std::make_unique<TX3DFieldsManager>();
    return *FieldsManager;
}

void InitializeX3DFieldsUnit()
{
    FieldsManagerInstance().RegisterClasses({
        &TSFBitMask::ClassInfo,  &TSFEnum::ClassInfo,     &TSFBool::ClassInfo,      &TMFBool::ClassInfo,
        &TSFFloat::ClassInfo,    &TMFFloat::ClassInfo,    &TSFImage::ClassInfo,     &TSFLong::ClassInfo,
        &TMFLong::ClassInfo,     &TSFInt32::ClassInfo,    &TMFInt32::ClassInfo,     &TSFMatrix3f::ClassInfo,
        &TMFMatrix3f::ClassInfo, &TSFMatrix::ClassInfo,   &TSFMatrix3d::ClassInfo,  &TMFMatrix3d::ClassInfo,
        &TSFMatrix4f::ClassInfo, &TMFMatrix4f::ClassInfo, &TSFMatrix4d::ClassInfo,  &TMFMatrix4d::ClassInfo,
        &TSFRotation::ClassInfo, &TMFRotation::ClassInfo, &TSFString::ClassInfo,    &TMFString::ClassInfo,
        &TSFDouble::ClassInfo,   &TMFDouble::ClassInfo,   &TSFTime::ClassInfo,      &TMFTime::ClassInfo,
        &TSFVec2f::ClassInfo,    &TMFVec2f::ClassInfo,    &TSFVec3f::ClassInfo,     &TMFVec3f::ClassInfo,
        &TSFColor::ClassInfo,    &TMFColor::ClassInfo,    &TSFVec4f::ClassInfo,     &TMFVec4f::ClassInfo,
        &TSFVec2d::ClassInfo,    &TMFVec2d::ClassInfo,    &TSFVec3d::ClassInfo,     &TMFVec3d::ClassInfo,
        &TSFVec4d::ClassInfo,    &TMFVec4d::ClassInfo,    &TSFColorRGBA::ClassInfo, &TMFColorRGBA::ClassInfo,
        &TSFNode::ClassInfo,     &TMFNode::ClassInfo,
    });
}

void FinalizeX3DFieldsUnit()
{
    FieldsManager.reset();
}

const char* X3DChangeFlagText(TX3DChangeFlag flag)
{
    return ChangeFlagTexts[flag];
}

std::string ChangeFlagsToStr(const TX3DChanges& flags)
{
    std::string result = "[";
    bool first = true;
    for (int i = 0; i < X3DChangeFlagCount; ++i)
        if (flags.Contains(static_cast<TX3DChangeFlag>(i))) {
            if (!first)
                result += ',';
            result += ChangeFlagTexts[i];
            first = false;
        }
    return result + "]";
}
