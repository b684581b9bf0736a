#include "catalogue_gen.h"

#include <array>
#include <random>
#include <stdexcept>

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

} // namespace

ModelMix ModelMixFromName(const std::string& name)
{
    if (name == "distinct")
        return ModelMix::Distinct;
    if (name == "repeated")
        return ModelMix::Repeated;
    throw std::invalid_argument("model mix must be distinct or repeated, not " + name);
}

const char* ModelMixName(ModelMix mix)
{
    return mix == ModelMix::Distinct ? "distinct" : "repeated";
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
        } else {
            model = kRepeatedModels[random() % kRepeatedModels.size()];
        }
        PutColumn(line, 24, 30, model);
        PutColumn(line, 54, 40, kManufacturers[random() % kManufacturers.size()]);
        PutColumn(line, 94, 4, std::to_string(1920 + random() % 104));
        text += line;
        text += '\n';
    }
    return text;
}
