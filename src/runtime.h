// The services beneath the catalogue and the quiz: reading an integer, testing for a
// file, path helpers, the time since start, the random generator and how bytes are
// shown as text. Plain C++, no Qt, so the catalogue and quiz logic can be tested and
// fuzzed alone.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace runtime {

// An error whose text is kept whole: catalogue bytes in it may hold a NUL, where
// what() would stop. The error report shows Text().
class Error : public std::runtime_error {
public:
    explicit Error(const std::string& text) : std::runtime_error(text), text_(text) {}
    const std::string& Text() const { return text_; }

private:
    std::string text_;
};

// A text that is no integer; its text is "\"<the text>\" is an invalid integer".
class IntegerSyntaxError : public Error {
public:
    using Error::Error;
};

// Optional blanks/tabs, optional sign, optional base prefix ($ x X 0x 0X hex, % binary,
// & octal), then digits of that base to the end of the text. Decimal stays within the
// signed 32-bit range; the other bases take any 32 bits, as a bit pattern ($FFFFFFFF
// is -1).
std::int32_t ParseInteger(std::string_view text);

// True for an existing regular file (or a link to one); a folder is not a file.
bool FileExists(const std::string& path);

// Every "/" turned into the platform's directory separator.
std::string WithNativeSeparators(std::string path);

// What follows the last directory separator (or drive colon, where there are drives).
std::string FileNamePart(const std::string& path);

// Milliseconds since the system started, in 32 bits (they wrap after 49.7 days).
std::uint32_t MillisecondsSinceStart();

// The program's one random generator, MT19937; a draw below n is the upper 32 bits of
// output * n, so that a seed gives the same draws on every platform.
void SeedRandom(std::uint32_t seed);
std::uint32_t RandomBelow(std::uint32_t n);

// The bytes as they show on screen: valid UTF-8 stays, every byte that is not part
// of a valid sequence becomes "?". The result is always valid UTF-8.
std::string DisplayText(std::string_view bytes);
bool IsValidUtf8(std::string_view bytes);

} // namespace runtime
