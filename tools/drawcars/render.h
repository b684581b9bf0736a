// Paints a car model as a studio photograph would show it: a camera placed per car,
// soft light from above, the body's paint reflecting a bright sky and a dark floor.
#pragma once

#include "model.h"

#include <QImage>

constexpr int PictureWidth = 400;
constexpr int PictureHeight = 300;

// Several threads share the rows; each pixel depends only on the model, so the
// picture is the same however many threads run.
QImage RenderCar(const CarModel& model, int width, int height);
