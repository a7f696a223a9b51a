#pragma once

#include <algorithm>
#include <functional>
#include <optional>
#include <vector>

namespace avicle {

// Fixed arrays used as growable lists: every change replaces the caller's array with a new one.
namespace ZR_ArrayUtils {

// The first min(old length, size) elements; the rest are empty.
template <class T> void Resize(std::vector<T>& array, std::size_t size) {
    std::vector<T> resized(size);
    std::copy_n(array.begin(), std::min(array.size(), size), resized.begin());
    array = std::move(resized);
}

template <class T> void Add(std::vector<T>& array, const T& value) {
    array = AddReturn(array, value);
}

template <class T> std::vector<T> AddReturn(const std::vector<T>& array, const T& value) {
    std::vector<T> copy = array;
    copy.push_back(value);
    return copy;
}

// Without the first element equal to `value`.
template <class T> void Remove(std::vector<T>& array, const T& value) {
    std::vector<T> copy = array;
    auto it = std::find(copy.begin(), copy.end(), value);
    if (it != copy.end()) copy.erase(it);
    array = std::move(copy);
}

template <class T>
std::vector<T> FindAll(const std::vector<T>& array, const std::function<bool(const T&)>& match) {
    std::vector<T> out;
    std::copy_if(array.begin(), array.end(), std::back_inserter(out), match);
    return out;
}

template <class T>
std::optional<T> Find(const std::vector<T>& array, const std::function<bool(const T&)>& match) {
    auto it = std::find_if(array.begin(), array.end(), match);
    if (it == array.end()) return std::nullopt;
    return *it;
}

} // namespace ZR_ArrayUtils

} // namespace avicle
