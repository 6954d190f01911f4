#pragma once
// Counting, walking and indexing the members of a scoped enum numbered 0, 1, 2, ... whose
// last member is Count. Tables indexed by such an enum take their size from EnumCount, and
// a number read from a file becomes a member only through EnumFromNumber, which refuses a
// number outside the enum.

#include <array>
#include <cstddef>
#include <optional>
#include <type_traits>

template <typename E>
concept PlCountedEnum = std::is_enum_v<E> && !std::is_convertible_v<E, std::underlying_type_t<E>> && requires
{
    E::Count;
};

template <PlCountedEnum E> constexpr std::size_t EnumCount()
{
    return static_cast<std::size_t>(E::Count);
}

// The position of a member in its enum and in the tables indexed by it.
template <PlCountedEnum E> constexpr std::size_t EnumIndex(E member)
{
    return static_cast<std::size_t>(member);
}

// Every member but Count, in order.
template <PlCountedEnum E> constexpr std::array<E, EnumCount<E>()> EnumMembers()
{
    std::array<E, EnumCount<E>()> members{};
    for (std::size_t i = 0; i < members.size(); ++i)
        members[i] = static_cast<E>(i);
    return members;
}

// The member stored as number; nothing for a number outside the enum.
template <PlCountedEnum E> constexpr std::optional<E> EnumFromNumber(long long number)
{
    if (number < 0 || number >= static_cast<long long>(EnumCount<E>()))
        return std::nullopt;
    return static_cast<E>(number);
}

// The number a member is stored as.
template <PlCountedEnum E> constexpr int EnumNumber(E member)
{
    return static_cast<int>(member);
}
