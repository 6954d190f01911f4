#include "viewer/engine/extras/game/game_random.h"

#include <random>

namespace {

TGameRandomSource& Source()
{
    static TGameRandomSource source;
    return source;
}

float DefaultRandom()
{
    static std::mt19937 generator{std::random_device{}()};
    // 24 random bits: every value below 1 exactly representable.
    return float(generator() >> 8) * (1.0f / 16777216.0f);
}

}  // namespace

float GameRandom()
{
    return Source() ? Source()() : DefaultRandom();
}

void SetGameRandomSource(TGameRandomSource source)
{
    Source() = std::move(source);
}
