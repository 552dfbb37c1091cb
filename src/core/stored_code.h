#pragma once
// Choices the database stores as integers (a unit, a setting's choice, a part type): an enum class each,
// reached from the stored integer only through one checked conversion.

#include <optional>

// How many choices an enum class has, numbered from 0; every stored enum specialises it.
template <typename E> inline constexpr int kStoredCodeCount = 0;

// The choice a stored integer names; none for a value outside 0 .. count - 1, so that a stored code never
// indexes past a table of names, captions or values. Each caller decides what a bad value falls back to.
template <typename E> constexpr std::optional<E> CodeFromStored(long long stored) {
    static_assert(kStoredCodeCount<E> > 0, "not an enum the database stores");
    if (stored < 0 || stored >= kStoredCodeCount<E>) return std::nullopt;
    return static_cast<E>(stored);
}

// The integer a choice is stored as, and its index in the tables of the choices.
template <typename E> constexpr int StoredCode(E choice) {
    static_assert(kStoredCodeCount<E> > 0, "not an enum the database stores");
    return static_cast<int>(choice);
}
