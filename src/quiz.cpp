#include "quiz.h"

#include "runtime.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

const std::string& AnswerField(const TCar& car, int quiz)
{
    switch (quiz) {
    case 0:
        return car.Make;
    case 1:
        return car.Model;
    case 2:
        return car.Manufacturer;
    default:
        return car.Decade;
    }
}

std::vector<std::string> AnswerList(int quiz, const TCars& cars)
{
    std::vector<std::string> items;
    // The repeat test sees the items as the list gives them back, so a text with
    // invalid UTF-8 never matches and shows once per car.
    std::unordered_set<std::string> listed;
    const std::string& lastDecade = DecadeText(2000); // always last, whatever the catalogue holds
    if (quiz == 1)
        items.reserve(cars.size());
    for (const TCar& car : cars) {
        const std::string& answer = AnswerField(car, quiz);
        if (quiz == 3 && answer == lastDecade)
            continue;
        if (quiz != 1 && listed.count(answer))
            continue;
        items.push_back(runtime::DisplayText(answer));
        if (quiz != 1)
            listed.insert(items.back());
    }
    // Equal items are identical text, so any sort gives the exchange sort's result. The
    // catalogue is kept by model, so the models come sorted unless a "?" moved one.
    if (!std::is_sorted(items.begin(), items.end()))
        std::sort(items.begin(), items.end());
    if (quiz == 3)
        items.push_back(lastDecade);
    return items;
}

std::string FormatNumber(int number, const std::string& suffix)
{
    std::string text = std::to_string(number);
    if (number < 10)
        text = "  " + text;
    else if (number < 100)
        text = " " + text;
    return " " + text + suffix;
}

int ScorePercent(int correct, int questions)
{
    return static_cast<int>(std::nearbyint(100.0 * correct / questions));
}

std::optional<int> DrawCar(TCarsDone& done, const std::function<bool(int)>& hasPicture)
{
    auto left = static_cast<std::size_t>(std::count(done.begin(), done.end(), false));
    while (left > 0) {
        const auto car = static_cast<int>(runtime::RandomBelow(static_cast<std::uint32_t>(done.size())));
        if (done[car])
            continue;
        done[car] = true;
        --left;
        if (hasPicture(car))
            return car;
    }
    return std::nullopt;
}
