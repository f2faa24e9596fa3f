// SPDX-License-Identifier: GPL-3.0-or-later
// Holds one reference to a reference-counted kit object for as long as it
// lives; copies take references of their own.
#pragma once

#include <utility>

template <class T>
class SharedRef {
public:
    SharedRef() = default;
    // Takes a new reference to object (which may be null).
    explicit SharedRef(T* object) : object(object) {
        if (object) object->remember();
    }
    SharedRef(const SharedRef& other) : SharedRef(other.object) {}
    SharedRef(SharedRef&& other) noexcept : object(std::exchange(other.object, nullptr)) {}
    SharedRef& operator=(SharedRef other) noexcept {
        std::swap(object, other.object);
        return *this;
    }
    ~SharedRef() {
        if (object) object->forget();
    }

    T* get() const { return object; }
    T& operator*() const { return *object; }
    T* operator->() const { return object; }
    explicit operator bool() const { return object != nullptr; }

private:
    T* object = nullptr;
};
