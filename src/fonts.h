// The fonts of the window's form (cars.ui): its heights are pixels, which Designer
// cannot store, and the score grid's monospaced family chain.
#pragma once

#include "ui_cars.h"

class QMainWindow;

// Call once, after ui.setupUi(&window).
void SetFormFonts(QMainWindow& window, Ui::TfCars& ui);
