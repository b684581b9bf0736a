// The reader's order reached by another road, for the tests and benchmarks that check
// or time it: a stable sort by model, then the exchange order within equal models.
#pragma once

#include "catalogue.h"
#include "modelorder.h"

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <utility>
#include <vector>

inline void SortCars(TCars& cars)
{
    std::vector<std::uint32_t> byModel(cars.size());
    std::iota(byModel.begin(), byModel.end(), 0u);
    std::stable_sort(byModel.begin(), byModel.end(),
                     [&](std::uint32_t a, std::uint32_t b) { return cars[a].Model < cars[b].Model; });
    const std::vector<std::uint32_t> order =
        ExchangeOrder(byModel, [&](std::size_t i) { return cars[byModel[i]].Model == cars[byModel[i - 1]].Model; });
    TCars sorted;
    sorted.reserve(cars.size());
    for (const std::uint32_t place : order)
        sorted.push_back(std::move(cars[byModel[place]]));
    cars = std::move(sorted);
}
