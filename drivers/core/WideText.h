#pragma once
// UTF-16 text built in a fixed buffer: no allocation, so it can be used where the driver may not
// allocate. Appending past the capacity marks the text as overflowed.

#include <cstddef>
#include <cstdint>
#include <string_view>

template <std::size_t Capacity>
class WideText {
public:
    WideText& append(std::u16string_view text)
    {
        for (const char16_t c : text)
            put(c);
        return *this;
    }

    WideText& appendDecimal(std::uint32_t value)
    {
        char16_t digits[10];
        std::size_t count = 0;
        do {
            digits[count++] = static_cast<char16_t>(u'0' + value % 10);
            value /= 10;
        } while (value != 0);
        while (count > 0)
            put(digits[--count]);
        return *this;
    }

    WideText& appendDecimal(std::int32_t value)
    {
        if (value < 0) {
            put(u'-');
            return appendDecimal(static_cast<std::uint32_t>(0) - static_cast<std::uint32_t>(value));
        }
        return appendDecimal(static_cast<std::uint32_t>(value));
    }

    bool overflowed() const { return overflowed_; }
    std::u16string_view view() const { return {chars_, length_}; }

private:
    void put(char16_t c)
    {
        if (length_ < Capacity)
            chars_[length_++] = c;
        else
            overflowed_ = true;
    }

    char16_t chars_[Capacity];
    std::size_t length_ = 0;
    bool overflowed_ = false;
};
