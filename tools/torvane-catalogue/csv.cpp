#include "csv.h"

#include "runtime.h"

namespace {

bool LineBreak(char c)
{
    return c == '\r' || c == '\n';
}

// Where the line break at `at` ends: after its LF when it is a CR LF.
std::size_t AfterLineBreak(std::string_view bytes, std::size_t at)
{
    return bytes[at] == '\r' && at + 1 < bytes.size() && bytes[at + 1] == '\n' ? at + 2 : at + 1;
}

std::size_t LineBreaks(std::string_view bytes)
{
    std::size_t count = 0;
    for (std::size_t i = 0; i < bytes.size(); i = LineBreak(bytes[i]) ? (++count, AfterLineBreak(bytes, i)) : i + 1) {}
    return count;
}

std::string Hex(unsigned char byte)
{
    static const char digits[] = "0123456789ABCDEF";
    return {'0', 'x', digits[byte >> 4], digits[byte & 15]};
}

class Reader {
public:
    Reader(std::string_view bytes, char separator)
        : bytes_(bytes), separator_(separator), invalid_(FirstInvalidUtf8(bytes))
    {
    }

    std::vector<CsvRecord> Records(std::size_t most)
    {
        std::vector<CsvRecord> records;
        if (bytes_.starts_with("\xEF\xBB\xBF"))
            at_ = 3;
        for (; at_ < bytes_.size() && records.size() < most; ++row_) {
            recordStart_ = at_;
            recordLine_ = line_;
            CsvRecord record{row_, line_, {}};
            const bool empty = LineBreak(bytes_[at_]);
            do
                record.fields.push_back(Field());
            while (at_ < bytes_.size() && bytes_[at_++] == separator_);
            if (at_ > recordStart_ && LineBreak(bytes_[at_ - 1])) {
                at_ = AfterLineBreak(bytes_, at_ - 1);
                ++line_;
            }
            FailIfInvalidBefore(at_);
            if (!empty)
                records.push_back(std::move(record));
        }
        return records;
    }

private:
    // One field from at_, which is left on the separator or line break after it (or the end).
    std::string Field()
    {
        if (at_ >= bytes_.size() || bytes_[at_] != '"') {
            const std::size_t start = at_;
            while (at_ < bytes_.size() && bytes_[at_] != separator_ && !LineBreak(bytes_[at_]))
                ++at_;
            return std::string(bytes_.substr(start, at_ - start));
        }
        const std::size_t opening = at_++;
        std::string field;
        for (;;) {
            if (at_ >= bytes_.size()) {
                FailIfInvalidBefore(at_); // the field took in all that is left
                Fail(opening, "the quoted field that begins at byte " + std::to_string(opening - recordStart_ + 1) +
                                  " never ends: a double quote is missing");
            }
            const char c = bytes_[at_];
            if (c == '"') {
                if (at_ + 1 < bytes_.size() && bytes_[at_ + 1] == '"') {
                    field += '"';
                    at_ += 2;
                    continue;
                }
                ++at_;
                break;
            }
            if (LineBreak(c) && AfterLineBreak(bytes_, at_) == at_ + 1)
                ++line_; // the LF of a CR LF, or a line break of one byte
            field += c;
            ++at_;
        }
        if (at_ < bytes_.size() && bytes_[at_] != separator_ && !LineBreak(bytes_[at_]))
            Fail(at_, "text after the closing quote at byte " + std::to_string(at_ - recordStart_) +
                          ": a double quote inside a quoted field is written twice");
        return field;
    }

    // A bad byte earlier in the file is the first thing wrong with it.
    [[noreturn]] void Fail(std::size_t at, const std::string& text)
    {
        FailIfInvalidBefore(at + 1);
        throw CsvError(text, LineOf(at), row_, at - recordStart_ + 1);
    }

    void FailIfInvalidBefore(std::size_t end)
    {
        if (invalid_ >= end)
            return;
        throw CsvError("byte " + std::to_string(invalid_ - recordStart_ + 1) + " of the row (" +
                           Hex(static_cast<unsigned char>(bytes_[invalid_])) +
                           ") is not UTF-8: save the spreadsheet as CSV in UTF-8",
                       LineOf(invalid_), row_, invalid_ - recordStart_ + 1);
    }

    std::size_t LineOf(std::size_t at) const
    {
        return recordLine_ + LineBreaks(bytes_.substr(recordStart_, at - recordStart_));
    }

    std::string_view bytes_;
    char separator_;
    std::size_t invalid_;
    std::size_t at_ = 0;
    std::size_t recordStart_ = 0;
    std::size_t recordLine_ = 1;
    std::size_t line_ = 1;
    std::size_t row_ = 1;
};

} // namespace

CsvError::CsvError(const std::string& text, std::size_t line, std::size_t row, std::size_t byteInRow)
    : std::runtime_error(text), line_(line), row_(row), byteInRow_(byteInRow)
{
}

std::vector<CsvRecord> ReadCsv(std::string_view bytes, char separator, std::size_t mostRecords)
{
    return Reader(bytes, separator).Records(mostRecords);
}

std::size_t FirstInvalidUtf8(std::string_view bytes)
{
    // The lead byte says how long its sequence must be; the runtime judges it, so that
    // what is refused here is exactly what the quiz would show as "?".
    for (std::size_t i = 0; i < bytes.size();) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        const std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
        if (length > 1 && !runtime::IsValidUtf8(bytes.substr(i, length)))
            return i;
        i += length;
    }
    return std::string_view::npos;
}

std::string CsvField(std::string_view text)
{
    const auto blank = [](char c) { return static_cast<unsigned char>(c) <= 32; };
    const bool quote = text.find_first_of(",\"\r\n") != std::string_view::npos ||
                       (!text.empty() && (blank(text.front()) || blank(text.back())));
    if (!quote)
        return std::string(text);
    std::string field = "\"";
    for (const char c : text) {
        if (c == '"')
            field += '"';
        field += c;
    }
    return field + '"';
}
