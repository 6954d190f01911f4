// Recognises a draw that repeats the one just before it in a pass: the
// same Shape node and geometry, in a state equal in its transformation,
// lights, clip planes, effects and fog. Drawn with filled faces only,
// opaque into a depth test of LESS or LEQUAL that writes depth, without
// blending, stencil or logic operations, such a repeat cannot change a
// pixel: each of its fragments either fails the depth test or writes the
// colour and depth the draw before it left there. A scene that USEs one
// shape many times in one place then costs one draw.
#pragma once

#include <cstdint>

class IAbstractFogObject;
class TX3DRendererShape;

class TRepeatedDraws {
public:
    // From here to End, repeats are recognised when the GL's present state
    // makes them invisible (read once: the drawing chain keeps it).
    void Begin();
    void End();
    // The shape would draw exactly what the draw before it drew.
    bool Repeats(TX3DRendererShape& shape, const IAbstractFogObject* fog);
    // The shape was drawn; filledFacesOnly: nothing but filled faces.
    void Drawn(TX3DRendererShape& shape, const IAbstractFogObject* fog, bool filledFacesOnly);
    std::int64_t Skipped() const { return m_skipped; }
    // Repeats are recognised in this pass, and the GL's present state makes
    // them invisible: so also a triangle that repeats the one just before it
    // in a draw.
    bool InvisibleNow() const;
    // The depth test passes only what is nearer than what is there (LESS):
    // then also a repeat of any earlier triangle of a draw is invisible.
    static bool OnlyNearerPass();
    void TrianglesLeftOut(std::int64_t count) { m_skippedTriangles += count; }
    std::int64_t SkippedTriangles() const { return m_skippedTriangles; }

private:
    bool m_active = false;
    TX3DRendererShape* m_last = nullptr;
    const IAbstractFogObject* m_lastFog = nullptr;
    std::int64_t m_skipped = 0;
    std::int64_t m_skippedTriangles = 0;
};
