// Generated catalogues for the benchmarks: cars.txt lines in their byte columns,
// the same for a given size, mix and seed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

enum class ModelMix {
    Distinct, // every car its own model
    Repeated, // ten models shared by all cars
    Thousand, // a thousand models, each as likely
    Zipf,     // 100,000 models, the k-th most common drawn in proportion to 1/k
};

// "distinct" / "repeated" / "thousand" / "zipf"; throws std::invalid_argument for anything else.
ModelMix ModelMixFromName(const std::string& name);
const char* ModelMixName(ModelMix mix);

// The three-byte picture name of the i-th of `pictures` names ("000", "001", ...).
std::string BenchPicName(std::size_t i, std::size_t pictures);

// `cars` lines, each 98 bytes + LF. Picture names cycle through `pictures` names
// (0: spread over every 3-digit name).
std::string CatalogueText(std::size_t cars, ModelMix mix, std::size_t pictures = 0, std::uint32_t seed = 1);
