// The order the catalogue is kept in: by model, with this exchange sort's result among
// equal models:
//   for i from 0 to n-2, for j from i+1 to n-1: swap cars i and j if Cars[i].Model > Cars[j].Model
// computed in O(n log n). Plain C++, no Qt.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

// The exchange sort's order from the cars' file positions sorted by model, equal models
// in file order: for each place, the index in byModel of the car that goes there. Only
// the cars within a run of equal models change places. sameAsPrevious(i) says whether
// byModel[i] has the model of byModel[i - 1].
std::vector<std::uint32_t> ExchangeOrder(std::span<const std::uint32_t> byModel,
                                         const std::function<bool(std::size_t)>& sameAsPrevious);
