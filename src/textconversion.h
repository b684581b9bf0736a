// Catalogue bytes as the window shows them (invalid UTF-8 as "?"), and back.
#pragma once

#include <QString>

#include <string>
#include <string_view>

QString QtText(std::string_view bytes);
std::string Bytes(const QString& text);
