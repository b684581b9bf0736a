// The answer list of each of the four quiz kinds on a 100,000-car catalogue, and the
// models' list on 1,000,000 cars against its floor.
#include "catalogue.h"
#include "catalogue_gen.h"
#include "quiz.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

const TCars& Cars(ModelMix mix, bool million = false)
{
    static const TCars distinct = ParseCars(CatalogueText(100000, ModelMix::Distinct));
    static const TCars repeated = ParseCars(CatalogueText(100000, ModelMix::Repeated));
    if (million) {
        static const TCars many = ParseCars(CatalogueText(1000000, ModelMix::Distinct));
        return many;
    }
    return mix == ModelMix::Distinct ? distinct : repeated;
}

void BM_AnswerList(benchmark::State& state)
{
    const int quiz = static_cast<int>(state.range(0));
    const ModelMix mix = state.range(1) == 0 ? ModelMix::Distinct : ModelMix::Repeated;
    const TCars& cars = Cars(mix, state.range(2) != 0);
    std::size_t items = 0;
    for (auto _ : state) {
        auto list = AnswerList(quiz, cars);
        items = list.size();
        benchmark::DoNotOptimize(list.data());
    }
    static const char* const kinds[] = {"the car make", "the car model", "the car manufacturer",
                                        "this model's production start decade"};
    state.SetLabel(std::string(kinds[quiz]) + ", " + ModelMixName(mix) + ", " + std::to_string(cars.size()) +
                   " cars, " + std::to_string(items) + " answers");
    state.SetItemsProcessed(state.iterations() * static_cast<long>(cars.size()));
}

// The floor of the models' list: the models copied as they are, and found sorted.
void BM_AnswerFloor(benchmark::State& state)
{
    const TCars& cars = Cars(state.range(0) == 0 ? ModelMix::Distinct : ModelMix::Repeated, state.range(1) != 0);
    for (auto _ : state) {
        std::vector<std::string> list;
        list.reserve(cars.size());
        for (const TCar& car : cars)
            list.push_back(car.Model);
        benchmark::DoNotOptimize(std::is_sorted(list.begin(), list.end()));
        benchmark::DoNotOptimize(list.data());
    }
    state.SetLabel("copy and is_sorted of the models");
    state.SetItemsProcessed(state.iterations() * static_cast<long>(cars.size()));
}

} // namespace

BENCHMARK(BM_AnswerFloor)
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({0, 1})
    ->ArgNames({"repeated", "million"})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AnswerList)
    ->ArgsProduct({{0, 1, 2, 3}, {0, 1}, {0}})
    ->Args({1, 0, 1})
    ->ArgNames({"quiz", "repeated", "million"})
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
