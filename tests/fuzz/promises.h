// The promise checks the fuzz targets share: a broken promise is printed as
// "<what is fuzzed> broke its promise: <promise> <detail>" and aborts, so that libFuzzer
// keeps the input as a finding.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

// What the target fuzzes, as its messages name it ("catalogue reader"); each target
// defines it once.
extern const char* const kFuzzed;

[[noreturn]] inline void Broken(const char* promise, const std::string& detail = {})
{
    std::fprintf(stderr, "%s broke its promise: %s %s\n", kFuzzed, promise, detail.c_str());
    std::abort();
}

inline void Expect(bool kept, const char* promise, const std::string& detail = {})
{
    if (!kept)
        Broken(promise, detail);
}
