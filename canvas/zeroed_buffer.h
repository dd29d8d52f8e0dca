// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

// A zero-filled array whose memory is taken from the system only where it is
// written: calloc hands large blocks over as untouched pages, where a vector
// would write every zero itself.
template <class T>
class ZeroedBuffer {
public:
    explicit ZeroedBuffer(std::size_t n) : n_(n), p_(static_cast<T*>(std::calloc(n ? n : 1, sizeof(T)))) {
        if (!p_) throw std::bad_alloc();
    }
    ZeroedBuffer(const ZeroedBuffer& o) : ZeroedBuffer(o.n_) { std::memcpy(p_, o.p_, n_ * sizeof(T)); }
    ZeroedBuffer& operator=(const ZeroedBuffer& o) {
        if (this != &o) {
            ZeroedBuffer copy(o);
            std::swap(n_, copy.n_);
            std::swap(p_, copy.p_);
        }
        return *this;
    }
    ~ZeroedBuffer() { std::free(p_); }
    T* data() { return p_; }
    const T* data() const { return p_; }
    T& operator[](std::size_t i) { return p_[i]; }
    const T& operator[](std::size_t i) const { return p_[i]; }
    std::size_t size() const { return n_; }

private:
    std::size_t n_;
    T* p_;
};
