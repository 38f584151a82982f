#pragma once

#include <cstdio>
#include <string>
#include <type_traits>

#include "platform/graphics/memory.h"

// printf-style formatting of integers into a string, as the program's messages use it
// ("%d", "%3d"). The text is UTF-8; the format's own bytes pass through unchanged.
template <class... Args>
std::string Format(const char* format, Args... args) {
    static_assert((std::is_same_v<Args, int> && ...), "the program formats only int values");
    CheckAllocation();
    const int length = std::snprintf(nullptr, 0, format, args...);
    if (length <= 0)
        return {};
    std::string text(static_cast<std::size_t>(length), '\0');
    std::snprintf(text.data(), text.size() + 1, format, args...);
    return text;
}
