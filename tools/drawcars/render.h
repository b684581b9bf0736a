// Paints a car model as a studio photograph would show it: a camera placed per car,
// soft light from above, the body's paint reflecting a bright sky and a dark floor.
#pragma once

#include "model.h"

#include <QImage>

constexpr int PictureWidth = 400;
constexpr int PictureHeight = 300;

// `threads` threads (0: one per core) share the rows; each pixel depends only on the
// model, so the picture is the same however many run.
QImage RenderCar(const CarModel& model, int width, int height, unsigned threads = 0);
