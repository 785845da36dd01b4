#pragma once
// The lists that records carry (actions, option texts, field names) are indexed by numbers
// that come from files and dialogs. A wrong index must stop at the access, not read past
// the end, so every indexed access goes through std::vector::at (std::out_of_range).

#include <cstddef>
#include <vector>

template <typename T>
class CheckedVector : public std::vector<T>
{
public:
    using std::vector<T>::vector;

    T& operator[](std::size_t i) { return this->at(i); }
    const T& operator[](std::size_t i) const { return this->at(i); }
};
