#include "textconversion.h"

#include "runtime.h"

QString QtText(std::string_view bytes)
{
    if (runtime::IsValidUtf8(bytes))
        return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
    const std::string shown = runtime::DisplayText(bytes);
    return QString::fromUtf8(shown.data(), static_cast<qsizetype>(shown.size()));
}

std::string Bytes(const QString& text)
{
    return text.toStdString();
}
