#include "viewer/engine/base/rays_window.h"

#include <cmath>
#include <numbers>

#include "viewer/engine/base/core_utils.h"
#include "viewer/engine/base/planes.h"

namespace {

constexpr float DegToRadian(float deg)
{
    return deg * static_cast<float>(std::numbers::pi / 180);
}

float MapPixel(float value, std::int32_t size, float destBegin, float destEnd)
{
    return static_cast<float>(MapRange(value, 0, size, destBegin, destEnd));
}

}  // namespace

TRaysWindow::TRaysWindow(const TVector3Single& eyePosition, const TVector3Single& eyeDirection,
                         const TVector3Single& eyeUp)
    : EyePosition(eyePosition), EyeDirection(eyeDirection), EyeUp(eyeUp)
{
    MakeVectorsOrthoOnTheirPlane(EyeUp, EyeDirection);
    EyeSide = VectorProduct(EyeDirection, EyeUp);
}

TPerspectiveRaysWindow::TPerspectiveRaysWindow(const TVector3Single& eyePosition, const TVector3Single& eyeDirection,
                                               const TVector3Single& eyeUp, const TVector2Single& viewAnglesDeg)
    : TRaysWindow(eyePosition, eyeDirection, eyeUp), ViewAnglesDeg(viewAnglesDeg)
{
    PlaneWidth = std::tan(DegToRadian(viewAnglesDeg[0]) / 2) * 2;
    PlaneHeight = std::tan(DegToRadian(viewAnglesDeg[1]) / 2) * 2;
}

void TPerspectiveRaysWindow::PixelRay(float x, float y, std::int32_t screenWidth, std::int32_t screenHeight,
                                      TVector3Single& rayOrigin, TVector3Single& rayDirection) const
{
    rayOrigin = EyePosition;
    const float dx = MapPixel(x + 0.5f, screenWidth, -PlaneWidth / 2, PlaneWidth / 2);
    const float dy = MapPixel(y + 0.5f, screenHeight, -PlaneHeight / 2, PlaneHeight / 2);
    rayDirection = Normalized(EyeSide * dx + EyeUp * dy + EyeDirection);
}

TOrthographicRaysWindow::TOrthographicRaysWindow(const TVector3Single& eyePosition, const TVector3Single& eyeDirection,
                                                 const TVector3Single& eyeUp, const TVector4Single& orthoExtent)
    : TRaysWindow(eyePosition, eyeDirection, eyeUp), OrthoExtent(orthoExtent)
{
}

void TOrthographicRaysWindow::PixelRay(float x, float y, std::int32_t screenWidth, std::int32_t screenHeight,
                                       TVector3Single& rayOrigin, TVector3Single& rayDirection) const
{
    rayDirection = EyeDirection;
    rayOrigin = EyePosition + EyeSide * MapPixel(x + 0.5f, screenWidth, OrthoExtent[0], OrthoExtent[2])
        + EyeUp * MapPixel(y + 0.5f, screenHeight, OrthoExtent[1], OrthoExtent[3]);
}

std::unique_ptr<TRaysWindow> CreateRaysWindow(const TVector3Single& eyePosition, const TVector3Single& eyeDirection,
                                              const TVector3Single& eyeUp, bool perspective,
                                              const TVector2Single& viewAnglesDeg, const TVector4Single& orthoExtent)
{
    if (perspective)
        return std::make_unique<TPerspectiveRaysWindow>(eyePosition, eyeDirection, eyeUp, viewAnglesDeg);
    return std::make_unique<TOrthographicRaysWindow>(eyePosition, eyeDirection, eyeUp, orthoExtent);
}

void ComputePixelRay(float x, float y, std::int32_t screenWidth, std::int32_t screenHeight,
                     const TVector3Single& eyePosition, const TVector3Single& eyeDirection, const TVector3Single& eyeUp,
                     bool perspective, const TVector2Single& viewAnglesDeg, const TVector4Single& orthoExtent,
                     TVector3Single& rayOrigin, TVector3Single& rayDirection)
{
    CreateRaysWindow(eyePosition, eyeDirection, eyeUp, perspective, viewAnglesDeg, orthoExtent)
        ->PixelRay(x, y, screenWidth, screenHeight, rayOrigin, rayDirection);
}

float ViewAngleRadForAspect(float firstAngleRad, float secondToFirstRatio)
{
    return 2 * std::atan2(std::tan(firstAngleRad / 2) * secondToFirstRatio, 1.0f);
}

float ViewAngleDegForAspect(float firstAngleDeg, float secondToFirstRatio)
{
    return ViewAngleRadForAspect(DegToRadian(firstAngleDeg), secondToFirstRatio)
        * static_cast<float>(180 / std::numbers::pi);
}
