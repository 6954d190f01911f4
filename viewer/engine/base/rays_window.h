// Primary rays: the ray from the camera through a pixel, for picking with
// the mouse, for a perspective or an orthographic projection; and the
// conversion of a view angle of one screen axis to the other.
#pragma once

#include <cstdint>
#include <memory>

#include "viewer/engine/base/vectors.h"

class TRaysWindow {
public:
    // EyeUp is made orthogonal to EyeDirection in their plane.
    TRaysWindow(const TVector3Single& eyePosition, const TVector3Single& eyeDirection, const TVector3Single& eyeUp);
    virtual ~TRaysWindow() = default;

    // (x, y) is a pixel position, (0, 0) at the bottom-left; the ray passes
    // through the pixel's centre.
    virtual void PixelRay(float x, float y, std::int32_t screenWidth, std::int32_t screenHeight,
                          TVector3Single& rayOrigin, TVector3Single& rayDirection) const = 0;

    TVector3Single EyePosition, EyeDirection, EyeUp, EyeSide;
};

class TPerspectiveRaysWindow : public TRaysWindow {
public:
    TPerspectiveRaysWindow(const TVector3Single& eyePosition, const TVector3Single& eyeDirection,
                           const TVector3Single& eyeUp, const TVector2Single& viewAnglesDeg);

    // The direction is normalised.
    void PixelRay(float x, float y, std::int32_t screenWidth, std::int32_t screenHeight, TVector3Single& rayOrigin,
                  TVector3Single& rayDirection) const override;

    // The image plane at distance 1 in front of the camera.
    float PlaneWidth, PlaneHeight;
    TVector2Single ViewAnglesDeg;
};

class TOrthographicRaysWindow : public TRaysWindow {
public:
    // orthoExtent: left, bottom, right, top in camera units.
    TOrthographicRaysWindow(const TVector3Single& eyePosition, const TVector3Single& eyeDirection,
                            const TVector3Single& eyeUp, const TVector4Single& orthoExtent);

    // The direction is EyeDirection as given.
    void PixelRay(float x, float y, std::int32_t screenWidth, std::int32_t screenHeight, TVector3Single& rayOrigin,
                  TVector3Single& rayDirection) const override;

    TVector4Single OrthoExtent;
};

std::unique_ptr<TRaysWindow> CreateRaysWindow(const TVector3Single& eyePosition, const TVector3Single& eyeDirection,
                                              const TVector3Single& eyeUp, bool perspective,
                                              const TVector2Single& viewAnglesDeg, const TVector4Single& orthoExtent);

void ComputePixelRay(float x, float y, std::int32_t screenWidth, std::int32_t screenHeight,
                     const TVector3Single& eyePosition, const TVector3Single& eyeDirection, const TVector3Single& eyeUp,
                     bool perspective, const TVector2Single& viewAnglesDeg, const TVector4Single& orthoExtent,
                     TVector3Single& rayOrigin, TVector3Single& rayDirection);

// The view angle of the second axis when the first has firstAngle and the
// second axis is secondToFirstRatio times as long.
float ViewAngleRadForAspect(float firstAngleRad, float secondToFirstRatio);
float ViewAngleDegForAspect(float firstAngleDeg, float secondToFirstRatio);
