#include "catalogue_gen.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <random>
#include <stdexcept>
#include <vector>

namespace {

constexpr std::array<const char*, 24> kMakes = {
    "Alfa Romeo", "Aston Martin",  "Audi", "Bentley", "BMW",     "Bugatti",     "Cadillac", "Chevrolet",
    "Citroen",    "Ferrari",       "Fiat", "Ford",    "Jaguar",  "Lamborghini", "Lancia",   "Lotus",
    "Maserati",   "Mercedes-Benz", "Mini", "Porsche", "Renault", "Rolls-Royce", "Saab",     "Volkswagen"};

constexpr std::array<const char*, 16> kManufacturers = {"Stellantis (Fiat)",
                                                        "Volkswagen Group (Audi)",
                                                        "BMW Group (Mini)",
                                                        "Ford Motor Company",
                                                        "General Motors (Chevrolet)",
                                                        "Ferrari S.p.A.",
                                                        "Jaguar Land Rover",
                                                        "Geely (Lotus)",
                                                        "Renault Group",
                                                        "Porsche AG",
                                                        "Saab Automobile",
                                                        "Daimler (Mercedes-Benz)",
                                                        "Tata Motors (Jaguar)",
                                                        "Volkswagen Group (Bentley)",
                                                        "Aston Martin Lagonda",
                                                        "Stellantis (Lancia)"};

constexpr std::array<const char*, 20> kModelWords = {
    "Spider",    "Coupe",  "Roadster",  "Gran Turismo", "Berlinetta",     "Saloon",  "Estate",
    "Sport",     "Targa",  "Cabriolet", "Speedster",    "Shooting Brake", "Super",   "Grand Tourer",
    "Barchetta", "Tourer", "Limousine", "Competizione", "Sprint",         "Stradale"};

constexpr std::array<const char*, 10> kRepeatedModels = {
    "Mustang", "Beetle", "911 Carrera", "Mini Cooper", "E-Type", "Countach", "DB5", "2CV", "Miura", "Testarossa"};

void PutColumn(std::string& line, std::size_t first, std::size_t width, const std::string& text)
{
    line.replace(first, std::min(width, text.size()), text, 0, std::min(width, text.size()));
}

constexpr std::array<const char*, 4> kMixNames = {"distinct", "repeated", "thousand", "zipf"};

// Rank k of n drawn with weight 1/(k+1), from 32 random bits: the cumulative weights
// are made once, in 32-bit fixed point, so a seed gives the same ranks everywhere.
std::size_t ZipfRank(std::uint32_t bits)
{
    static const std::vector<std::uint64_t> cumulative = [] {
        constexpr std::size_t n = 100000;
        double total = 0;
        for (std::size_t k = 0; k < n; ++k)
            total += 1.0 / double(k + 1);
        std::vector<std::uint64_t> sums(n);
        double sum = 0;
        for (std::size_t k = 0; k < n; ++k) {
            sum += 1.0 / double(k + 1);
            sums[k] = static_cast<std::uint64_t>(sum / total * 4294967296.0);
        }
        sums.back() = std::uint64_t(1) << 32;
        return sums;
    }();
    return static_cast<std::size_t>(std::upper_bound(cumulative.begin(), cumulative.end(), bits) - cumulative.begin());
}

} // namespace

ModelMix ModelMixFromName(const std::string& name)
{
    for (std::size_t i = 0; i < kMixNames.size(); ++i)
        if (name == kMixNames[i])
            return static_cast<ModelMix>(i);
    throw std::invalid_argument("model mix must be distinct, repeated, thousand or zipf, not " + name);
}

const char* ModelMixName(ModelMix mix)
{
    return kMixNames[static_cast<std::size_t>(mix)];
}

std::string BenchPicName(std::size_t i, std::size_t pictures)
{
    const std::size_t n = (pictures == 0 ? 1000 : pictures);
    const std::size_t k = i % n;
    return {char('0' + k / 100 % 10), char('0' + k / 10 % 10), char('0' + k % 10)};
}

std::string CatalogueText(std::size_t cars, ModelMix mix, std::size_t pictures, std::uint32_t seed)
{
    std::mt19937 random(seed);
    std::string text;
    text.reserve(cars * 99);
    std::string line;
    for (std::size_t i = 0; i < cars; ++i) {
        line.assign(98, ' ');
        PutColumn(line, 0, 3, BenchPicName(pictures == 0 ? random() : i, pictures));
        PutColumn(line, 4, 20, kMakes[random() % kMakes.size()]);
        std::string model;
        if (mix == ModelMix::Distinct) {
            // An odd multiplier permutes 0..2^24-1, so the numbers are unique and
            // the file is not already in model order.
            const std::uint32_t id = static_cast<std::uint32_t>(i * 2654435761u) & 0xFFFFFFu;
            model = std::string(kModelWords[random() % kModelWords.size()]) + " " + std::to_string(id);
        } else if (mix == ModelMix::Repeated) {
            model = kRepeatedModels[random() % kRepeatedModels.size()];
        } else {
            const std::size_t rank =
                mix == ModelMix::Thousand ? random() % 1000 : ZipfRank(static_cast<std::uint32_t>(random()));
            model = std::string(kModelWords[rank % kModelWords.size()]) + " " + std::to_string(rank);
        }
        PutColumn(line, 24, 30, model);
        PutColumn(line, 54, 40, kManufacturers[random() % kManufacturers.size()]);
        PutColumn(line, 94, 4, std::to_string(1920 + random() % 104));
        text += line;
        text += '\n';
    }
    return text;
}
