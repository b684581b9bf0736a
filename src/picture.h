// Picture loading: a JPEG file decoded into an image, with no widget involved, so that
// a command-line tool can read pictures as the window does.
#pragma once

#include <QImage>

#include <string>

// Reads the JPEG file, or throws std::runtime_error "Cannot load picture <path>: <reason>".
QImage ReadPicture(const std::string& path);
