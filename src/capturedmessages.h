// What Qt and the JPEG decoder log while one picture is read ("Corrupt JPEG data:
// premature end of data segment" means grey rows in the picture), kept for the report
// about that picture instead of printed among other pictures' messages.
#pragma once

#include <QStringList>

// Catches the log messages of the thread it lives on, for as long as it lives.
class CapturedMessages {
public:
    CapturedMessages();
    ~CapturedMessages();
    CapturedMessages(const CapturedMessages&) = delete;
    CapturedMessages& operator=(const CapturedMessages&) = delete;

    // The messages, each once, in the order they came.
    const QStringList& Messages() const { return messages_; }
    void Add(const QString& message);

private:
    QStringList messages_;
    CapturedMessages* outer_;
};
