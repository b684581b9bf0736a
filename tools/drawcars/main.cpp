// drawcars: makes the sample data from the car table.
//   drawcars <cars.def> <data dir> [<icon dir>]
// writes <data dir>/cars.txt, <data dir>/pics/<name>.jpg for every car and, if an
// icon dir is given, torvane.svg, torvane.png and hicolor/<N>x<N>/torvane.png there.
//   drawcars --pictures <cars.def> <dir> <name>...
// draws only the named cars' pictures into <dir>, for working on the table.

#include "sampleset.h"

#include <cstdio>
#include <exception>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    try {
        if (argc >= 4 && std::string(argv[1]) == "--pictures") {
            DrawPictures(argv[2], argv[3], std::vector<std::string>(argv + 4, argv + argc));
            return 0;
        }
        if (argc < 3 || argc > 4) {
            std::fprintf(stderr, "usage: %s <cars.def> <data dir> [<icon dir>]\n", argv[0]);
            return 2;
        }
        const SampleSet set = WriteSampleSet(argv[1], argv[2], argc == 4 ? argv[3] : "");
        for (const auto& name : set.strays)
            std::fprintf(stderr, "warning: pics/%s is not in the table\n", name.c_str());
        std::printf("%zu cars:", set.cars);
        for (const auto& [decade, count] : set.decades)
            std::printf(" %s %d;", decade.c_str(), count);
        std::printf("\n");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "drawcars: %s\n", e.what());
        return 1;
    }
    return 0;
}
