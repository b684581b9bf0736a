// torvane_readcars: loads and sorts ./cars.txt with the window's own ReadCars, then
// prints the count, the first and last model (so the work cannot be skipped), the
// peak RSS of the load and the RSS after it, which the cars hold. It ends without
// freeing the catalogue, as sort(1) does not free its lines either.
#include "catalogue.h"
#include "procstatus.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <unistd.h>

int main()
{
    try {
        TCars cars;
        ReadCars(cars);
        std::printf("%zu cars, %s .. %s\npeak_rss_kib %ld\nrss_after_kib %ld\n", cars.size(),
                    cars.empty() ? "" : cars.front().Model.c_str(), cars.empty() ? "" : cars.back().Model.c_str(),
                    bench::StatusKiB("VmHWM"), bench::StatusKiB("VmRSS"));
        std::fflush(stdout);
        _exit(0);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "torvane_readcars: %s\n", error.what());
        return 1;
    }
}
