#include "capturedmessages.h"

#include <QtGlobal>

#include <mutex>

namespace {

thread_local CapturedMessages* current = nullptr;
QtMessageHandler previous = nullptr;

void Handler(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (current && type != QtFatalMsg)
        current->Add(message);
    else if (previous)
        previous(type, context, message);
}

} // namespace

CapturedMessages::CapturedMessages() : outer_(current)
{
    static std::once_flag installed;
    std::call_once(installed, [] { previous = qInstallMessageHandler(Handler); });
    current = this;
}

CapturedMessages::~CapturedMessages()
{
    current = outer_;
}

void CapturedMessages::Add(const QString& message)
{
    if (!messages_.contains(message))
        messages_.append(message);
}
