// Quiz logic that needs no window: the answer lists, the score texts and the draw of
// the next car. Plain C++, no Qt.
#pragma once

#include "catalogue.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

using TCarsDone = std::vector<bool>;

// The field of a car that answers quiz kind 0..3.
const std::string& AnswerField(const TCar& car, int quiz);

// Every possible answer for the kind, as the list shows it (invalid UTF-8 as "?"),
// sorted by bytes: one copy of each, except models, which keep every car's; the
// decades end with "2000, and later" whatever the catalogue holds.
std::vector<std::string> AnswerList(int quiz, const TCars& cars);

// " " + the number right-aligned in three columns + the suffix.
std::string FormatNumber(int number, const std::string& suffix);

// 100 * correct / questions, rounded to nearest, halves to even; questions >= 1.
int ScorePercent(int correct, int questions);

// Draws a car not yet flagged, flags it, and returns it if it has a picture; a car
// without one stays flagged and the draw goes on. Nothing when no car is left.
std::optional<int> DrawCar(TCarsDone& done, const std::function<bool(int)>& hasPicture);
