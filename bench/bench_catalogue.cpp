// Reading and sorting generated catalogues: in memory (ParseCars), through ./cars.txt
// (ReadCars), and the sort alone (SortCars), for 1,000 / 100,000 / 1,000,000 lines with
// distinct models and with ten repeated models.
#include "../tests/sortcars.h"
#include "catalogue.h"
#include "catalogue_gen.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <unistd.h>

namespace {

const std::string& Catalogue(std::size_t cars, ModelMix mix)
{
    static std::map<std::pair<std::size_t, ModelMix>, std::string> made;
    auto& text = made[{cars, mix}];
    if (text.empty())
        text = CatalogueText(cars, mix);
    return text;
}

ModelMix Mix(const benchmark::State& state)
{
    return state.range(1) == 0 ? ModelMix::Distinct : ModelMix::Repeated;
}

void Label(benchmark::State& state)
{
    state.SetLabel(ModelMixName(Mix(state)));
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.SetBytesProcessed(state.iterations() * state.range(0) * 99);
}

void BM_ParseCars(benchmark::State& state)
{
    const std::string& text = Catalogue(static_cast<std::size_t>(state.range(0)), Mix(state));
    for (auto _ : state) {
        TCars cars = ParseCars(text);
        benchmark::DoNotOptimize(cars.data());
    }
    Label(state);
}

void BM_SortCars(benchmark::State& state)
{
    const std::string& text = Catalogue(static_cast<std::size_t>(state.range(0)), Mix(state));
    TCars unsorted;
    LineCutter cutter([&](const CatalogueLine& line) {
        if (line.length > 0)
            unsorted.push_back(ParseLine(line.bytes));
    });
    cutter.Feed(text);
    cutter.End();
    for (auto _ : state) {
        state.PauseTiming();
        TCars cars = unsorted;
        state.ResumeTiming();
        SortCars(cars);
        benchmark::DoNotOptimize(cars.data());
        state.PauseTiming();
        cars = TCars(); // freeing is not part of the sort
        state.ResumeTiming();
    }
    Label(state);
}

// ReadCars reads ./cars.txt: each size gets its own folder, entered for the run.
void BM_ReadCars(benchmark::State& state)
{
    const auto folder =
        std::filesystem::temp_directory_path() / ("torvane-bench-" + std::to_string(getpid()) + "-" +
                                                  std::to_string(state.range(0)) + "-" + ModelMixName(Mix(state)));
    std::filesystem::create_directories(folder);
    {
        const std::string& text = Catalogue(static_cast<std::size_t>(state.range(0)), Mix(state));
        std::FILE* file = std::fopen((folder / "cars.txt").c_str(), "wb");
        if (!file || std::fwrite(text.data(), 1, text.size(), file) != text.size() || std::fclose(file) != 0) {
            state.SkipWithError("cannot write cars.txt");
            return;
        }
    }
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(folder);
    for (auto _ : state) {
        TCars cars;
        ReadCars(cars);
        benchmark::DoNotOptimize(cars.data());
    }
    std::filesystem::current_path(previous);
    std::filesystem::remove_all(folder);
    Label(state);
}

void Sizes(benchmark::internal::Benchmark* b)
{
    for (long cars : {1000L, 100000L, 1000000L})
        for (long mix : {0L, 1L})
            b->Args({cars, mix});
    b->ArgNames({"cars", "repeated"})->Unit(benchmark::kMillisecond);
}

} // namespace

BENCHMARK(BM_ParseCars)->Apply(Sizes);
BENCHMARK(BM_ReadCars)->Apply(Sizes);
BENCHMARK(BM_SortCars)->Apply(Sizes);

BENCHMARK_MAIN();
