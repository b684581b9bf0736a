#include "runtime.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <random>

namespace runtime {

namespace {

int DigitValue(unsigned char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return 99;
}

[[noreturn]] void InvalidInteger(std::string_view text)
{
    throw IntegerSyntaxError("\"" + std::string(text) + "\" is an invalid integer");
}

std::mt19937& Generator()
{
    static std::mt19937 generator;
    return generator;
}

// Length of the valid UTF-8 sequence starting at s[i], or 0 if none starts there.
std::size_t SequenceLength(std::string_view s, std::size_t i)
{
    const auto at = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char c = at(i);
    if (c < 0x80)
        return 1;
    std::size_t length;
    unsigned char low = 0x80, high = 0xBF; // allowed range of the second byte
    if (c >= 0xC2 && c <= 0xDF) {
        length = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
        length = 3;
        if (c == 0xE0)
            low = 0xA0; // overlong
        else if (c == 0xED)
            high = 0x9F; // surrogates
    } else if (c >= 0xF0 && c <= 0xF4) {
        length = 4;
        if (c == 0xF0)
            low = 0x90; // overlong
        else if (c == 0xF4)
            high = 0x8F; // above U+10FFFF
    } else {
        return 0;
    }
    if (i + length > s.size())
        return 0;
    if (at(i + 1) < low || at(i + 1) > high)
        return 0;
    for (std::size_t k = 2; k < length; ++k)
        if (at(i + k) < 0x80 || at(i + k) > 0xBF)
            return 0;
    return length;
}

} // namespace

std::int32_t ParseInteger(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    int base = 10;
    if (i < text.size()) {
        switch (text[i]) {
        case '$':
        case 'x':
        case 'X':
            base = 16;
            ++i;
            break;
        case '%':
            base = 2;
            ++i;
            break;
        case '&':
            base = 8;
            ++i;
            break;
        case '0':
            if (i + 1 < text.size() && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
                base = 16;
                i += 2;
            }
            break;
        default:
            break;
        }
    }
    if (i >= text.size())
        InvalidInteger(text);
    // Decimal keeps to the signed range; the other bases may fill all 32 bits.
    const std::uint64_t limit = base == 10 ? (negative ? 0x80000000ull : 0x7FFFFFFFull) : 0xFFFFFFFFull;
    std::uint64_t value = 0;
    for (; i < text.size(); ++i) {
        const int digit = DigitValue(static_cast<unsigned char>(text[i]));
        if (digit >= base)
            InvalidInteger(text);
        value = value * base + digit;
        if (value > limit)
            InvalidInteger(text);
    }
    const auto bits = static_cast<std::uint32_t>(negative ? 0u - static_cast<std::uint32_t>(value)
                                                          : static_cast<std::uint32_t>(value));
    return static_cast<std::int32_t>(bits);
}

bool FileExists(const std::string& path)
{
    if (path.find('\0') != std::string::npos) // the system would see only the bytes before it
        return false;
    std::error_code error;
    return std::filesystem::is_regular_file(std::filesystem::path(path), error);
}

std::string WithNativeSeparators(std::string path)
{
    const char separator = static_cast<char>(std::filesystem::path::preferred_separator);
    for (char& c : path)
        if (c == '/')
            c = separator;
    return path;
}

std::string FileNamePart(const std::string& path)
{
#ifdef _WIN32
    const char* const separators = "\\/:";
#else
    const char* const separators = "/";
#endif
    const std::size_t last = path.find_last_of(separators);
    return last == std::string::npos ? path : path.substr(last + 1);
}

std::uint32_t MillisecondsSinceStart()
{
    // steady_clock counts from system start on the platforms we build for.
    const auto since = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(since).count());
}

void SeedRandom(std::uint32_t seed)
{
    Generator().seed(seed);
}

std::uint32_t RandomBelow(std::uint32_t n)
{
    const std::uint64_t output = Generator()();
    return static_cast<std::uint32_t>((output * n) >> 32);
}

bool IsValidUtf8(std::string_view bytes)
{
    for (std::size_t i = 0; i < bytes.size();) {
        const std::size_t length = SequenceLength(bytes, i);
        if (length == 0)
            return false;
        i += length;
    }
    return true;
}

std::string DisplayText(std::string_view bytes)
{
    // Plain ASCII, the usual text, is valid as it stands; other valid runs are copied
    // whole, since appending sequence by sequence costs more than the check.
    if (std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        return std::string(bytes);
    std::string shown;
    shown.reserve(bytes.size());
    std::size_t run = 0; // where the valid run not yet copied begins
    for (std::size_t i = 0; i < bytes.size();) {
        const std::size_t length = SequenceLength(bytes, i);
        if (length != 0) {
            i += length;
            continue;
        }
        shown.append(bytes.substr(run, i - run));
        shown += '?';
        run = ++i;
    }
    shown.append(bytes.substr(run));
    return shown;
}

} // namespace runtime
