// torvane_readcars: loads and sorts ./cars.txt with the window's own ReadCars, then
// prints the count, the first and last model (so the work cannot be skipped), the
// peak RSS of the load and the RSS after it, which the cars hold. It ends without
// freeing the catalogue, as sort(1) does not free its lines either.
#include "catalogue.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <unistd.h>

namespace {

// A field of /proc/self/status ("VmHWM:", "VmRSS:") in KiB, -1 where there is none.
long StatusKiB(const char* field)
{
    std::FILE* status = std::fopen("/proc/self/status", "r");
    if (!status)
        return -1;
    char line[256];
    long kib = -1;
    while (kib < 0 && std::fgets(line, sizeof line, status))
        if (std::strncmp(line, field, std::strlen(field)) == 0)
            kib = std::strtol(line + std::strlen(field), nullptr, 10);
    std::fclose(status);
    return kib;
}

} // namespace

int main()
{
    try {
        TCars cars;
        ReadCars(cars);
        std::printf("%zu cars, %s .. %s\npeak_rss_kib %ld\nrss_after_kib %ld\n", cars.size(),
                    cars.empty() ? "" : cars.front().Model.c_str(), cars.empty() ? "" : cars.back().Model.c_str(),
                    StatusKiB("VmHWM:"), StatusKiB("VmRSS:"));
        std::fflush(stdout);
        _exit(0);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "torvane_readcars: %s\n", error.what());
        return 1;
    }
}
