// SPDX-License-Identifier: GPL-3.0-or-later
// The fuzzers' input, read front to back a byte at a time; bytes past the
// end read as 0, so that every input, however short, is a whole one.
#pragma once

#include <cstddef>
#include <cstdint>

class ByteReader {
public:
    ByteReader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    bool more() const { return pos_ < size_; }
    std::uint8_t Byte() { return pos_ < size_ ? data_[pos_++] : 0; }
    // Two bytes as a signed 16-bit number.
    int Int16() { return std::int16_t(Byte() | (Byte() << 8)); }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
};
