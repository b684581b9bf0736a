// Draws one car of the table as a side view on a plain studio background.
#pragma once

#include "cartable.h"

#include <QImage>

constexpr int PictureWidth = 400;
constexpr int PictureHeight = 300;

// Throws TableError naming the table line of a bad drawing instruction.
QImage DrawCar(const CarDef& car, const std::string& tablePath);
