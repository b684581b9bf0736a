#include "catalogue.h"

#include "runtime.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <cstdint>
#include <iterator>
#include <memory>
#include <exception>
#include <filesystem>
#include <numeric>
#include <span>
#include <thread>

namespace {

constexpr std::size_t kLineBytesUsed = 98;
// A line that has a year has every text column whole: its record keeps just those.
constexpr std::size_t kTextBytes = 94;

std::string_view Column(std::string_view line, std::size_t first, std::size_t length)
{
    if (first >= line.size())
        return {};
    return line.substr(first, length);
}

std::string_view Trim(std::string_view text)
{
    const auto blank = [](char c) { return static_cast<unsigned char>(c) <= 32; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

// "Group (Brand)" gives the brand; an unclosed or reversed pair gives nothing.
std::string_view ParenthesisRule(std::string_view text)
{
    const std::size_t open = text.find('(');
    if (open == std::string_view::npos)
        return text;
    const std::size_t close = text.find(')');
    if (close == std::string_view::npos || close < open)
        return {};
    return text.substr(open + 1, close - open - 1);
}

} // namespace

// A model as a fixed key whose integer order is the byte order of the text, for a
// sort that compares without following pointers. Models longer than the key are
// sorted by the text itself.
constexpr std::size_t kKeyBytes = 32;
struct ModelKey {
    std::uint64_t words[kKeyBytes / 8];
    std::uint32_t length;
    std::uint32_t index; // file position: equal models keep their file order

    bool operator<(const ModelKey& other) const
    {
        for (std::size_t i = 0; i < std::size(words); ++i)
            if (words[i] != other.words[i])
                return words[i] < other.words[i];
        if (length != other.length)
            return length < other.length; // a proper prefix first
        return index < other.index;
    }
};

static ModelKey KeyOf(std::string_view model, std::size_t index)
{
    ModelKey key{};
    for (std::size_t i = 0; i < model.size(); ++i) // big-endian: the first byte weighs most
        key.words[i / 8] |= std::uint64_t(static_cast<unsigned char>(model[i])) << (8 * (7 - i % 8));
    key.length = static_cast<std::uint32_t>(model.size());
    key.index = static_cast<std::uint32_t>(index);
    return key;
}

namespace {

// Fenwick tree over positions 0..n-1: counts, and the k-th free slot. Its size is a
// power of two, so that the search needs no bounds test and no branch.
class Fenwick {
public:
    // All counts 0, or the first n counts 1 (built directly, not by n additions).
    explicit Fenwick(std::size_t n, bool ones = false) : size_(std::bit_ceil(std::max<std::size_t>(n, 1))), tree_(size_ + 1, 0)
    {
        if (ones)
            for (std::size_t i = 1; i <= size_; ++i) {
                const std::size_t low = i - (i & (~i + 1));
                tree_[i] = static_cast<std::int32_t>(std::min(i, n) > low ? std::min(i, n) - low : 0);
            }
    }
    void Add(std::size_t position, int delta)
    {
        for (std::size_t i = position + 1; i <= size_; i += i & (~i + 1))
            tree_[i] += delta;
    }
    // Sum over positions [0, end).
    std::int64_t Prefix(std::size_t end) const
    {
        std::int64_t sum = 0;
        for (std::size_t i = end; i > 0; i -= i & (~i + 1))
            sum += tree_[i];
        return sum;
    }
    // Position of the (k+1)-th set slot (k counted from 0), for a tree of 0/1 values.
    std::size_t FindKth(std::int64_t k) const
    {
        std::size_t position = 0;
        std::int64_t wanted = k + 1;
        for (std::size_t step = size_; step > 0; step /= 2) {
            const std::int64_t count = tree_[position + step];
            const bool past = count < wanted;
            position += past ? step : 0;
            wanted -= past ? count : 0;
        }
        return position;
    }

private:
    std::size_t size_;
    std::vector<std::int32_t> tree_; // counts of cars, below 2^31
};

// Order in which the exchange sort leaves the k cars of one model. Walking the file,
// each car of this model joins the back of a queue and each car of a smaller model
// turns the queue by one; smaller[m] counts the smaller cars after the m-th car of this
// model and before the next. The queue is kept as a ring: a new car goes in just before
// the front, a turn moves the front. Ring insertions are placed offline, last first.
std::vector<std::size_t> TieOrder(std::span<const std::int64_t> smaller)
{
    const std::size_t k = smaller.size();
    std::vector<std::size_t> insertAt(k);
    std::size_t front = 0;
    for (std::size_t m = 1; m <= k; ++m) {
        insertAt[m - 1] = front;
        front = (front + 1) % m;
        front = static_cast<std::size_t>((front + smaller[m - 1] % static_cast<std::int64_t>(m)) % m);
    }
    std::vector<std::size_t> ring(k);
    Fenwick free(k, true);
    for (std::size_t m = k; m-- > 0;) {
        const std::size_t slot = free.FindKth(static_cast<std::int64_t>(insertAt[m]));
        ring[slot] = m;
        free.Add(slot, -1);
    }
    std::rotate(ring.begin(), ring.begin() + static_cast<std::ptrdiff_t>(front), ring.end());
    return ring;
}

std::string ErrnoText(int error)
{
    switch (error) {
    case ENOENT:
        return "File not found";
    case ENOTDIR:
        return "Path not found";
    case EACCES:
    case EPERM:
    case EISDIR:
    case ETXTBSY:
        return "Access denied";
    case EMFILE:
    case ENFILE:
        return "Too many open files";
    default:
        return "Disk read error";
    }
}

// Runs `here` on this thread and `there` on a second one at once, when `together`;
// otherwise one after the other. An error from either is rethrown once both are done.
template <class Here, class There>
void MaybeTogether(bool together, Here here, There there)
{
    if (!together) {
        here();
        there();
        return;
    }
    std::exception_ptr failure;
    std::thread second([&] {
        try {
            there();
        } catch (...) {
            failure = std::current_exception();
        }
    });
    try {
        here();
    } catch (...) {
        second.join();
        throw;
    }
    second.join();
    if (failure)
        std::rethrow_exception(failure);
}

// Enough cars that a second thread pays for itself.
constexpr std::size_t kTogether = 65536;

// The exchange sort's order of the cars, given their positions sorted by model (equal
// models in file order) and a test for equal models at two such places.
template <class SameModel>
std::vector<std::size_t> ExchangeOrder(std::vector<std::size_t> byModel, SameModel sameModel)
{
    const std::size_t n = byModel.size();
    // Only cars that share their model need the exchange sort's order among them.
    struct Group {
        std::size_t first, last, rank;
    };
    std::vector<Group> ties;
    std::size_t groups = 0;
    for (std::size_t first = 0; first < n; ++groups) {
        std::size_t last = first + 1;
        while (last < n && sameModel(first, last))
            ++last;
        if (last - first > 1)
            ties.push_back({first, last, groups});
        first = last;
    }
    if (ties.empty())
        return byModel;

    // smaller[m]: the cars of smaller models after the m-th car (in model order) and
    // before the next car of its model.
    std::vector<std::int64_t> smaller(n, 0);
    if (ties.size() <= 16) {
        // Few repeated models: one sweep over the file for each beats a tree.
        std::vector<std::uint32_t> rankAt(n);
        for (std::size_t i = 0, rank = 0; i < n; ++i) {
            if (i > 0 && !sameModel(i - 1, i))
                ++rank;
            rankAt[byModel[i]] = static_cast<std::uint32_t>(rank);
        }
        for (const Group& group : ties) {
            const auto rank = static_cast<std::uint32_t>(group.rank);
            for (std::size_t m = group.first; m < group.last; ++m) {
                const std::size_t next = m + 1 < group.last ? byModel[m + 1] : n;
                smaller[m] = std::count_if(rankAt.begin() + static_cast<std::ptrdiff_t>(byModel[m] + 1),
                                           rankAt.begin() + static_cast<std::ptrdiff_t>(next),
                                           [rank](std::uint32_t other) { return other < rank; });
            }
        }
    } else {
        Fenwick placed(n); // file positions of the cars of smaller models
        std::size_t done = 0;
        for (const Group& group : ties) {
            for (; done < group.first; ++done)
                placed.Add(byModel[done], 1);
            // The group's own positions are not in the tree yet, so the count up to a
            // car of the group is also the count up to just after it: one query a car.
            std::int64_t before = placed.Prefix(byModel[group.first]);
            for (std::size_t m = group.first; m < group.last; ++m) {
                const std::size_t next = m + 1 < group.last ? byModel[m + 1] : n;
                const std::int64_t upToNext = placed.Prefix(next);
                smaller[m] = upToNext - before;
                before = upToNext;
            }
        }
    }

    // Each group's order is its own business: large work is split in two halves.
    std::vector<std::size_t> order = byModel;
    const auto arrange = [&](std::size_t from, std::size_t to) {
        for (std::size_t g = from; g < to; ++g) {
            const Group& group = ties[g];
            const std::size_t k = group.last - group.first;
            const std::vector<std::size_t> tie = TieOrder(std::span(smaller).subspan(group.first, k));
            for (std::size_t j = 0; j < k; ++j)
                order[group.first + j] = byModel[group.first + tie[j]];
        }
    };
    std::size_t total = 0;
    for (const Group& group : ties)
        total += group.last - group.first;
    std::size_t split = 0;
    for (std::size_t sum = 0; split < ties.size() && sum * 2 < total; ++split)
        sum += ties[split].last - ties[split].first;
    MaybeTogether(total >= kTogether, [&] { arrange(0, split); }, [&] { arrange(split, ties.size()); });
    return order;
}

// The same from model keys; sorts the keys.
std::vector<std::size_t> ExchangeOrder(std::vector<ModelKey>& keys)
{
    // Two halves at once, then one merge.
    const auto middle = keys.begin() + static_cast<std::ptrdiff_t>(keys.size() / 2);
    MaybeTogether(keys.size() >= kTogether, [&] { std::sort(keys.begin(), middle); },
                  [&] { std::sort(middle, keys.end()); });
    std::inplace_merge(keys.begin(), middle, keys.end());
    std::vector<std::size_t> byModel(keys.size());
    for (std::size_t i = 0; i < keys.size(); ++i)
        byModel[i] = keys[i].index;
    return ExchangeOrder(std::move(byModel), [&](std::size_t a, std::size_t b) {
        return keys[a].length == keys[b].length &&
               std::equal(std::begin(keys[a].words), std::end(keys[a].words), std::begin(keys[b].words));
    });
}

} // namespace

CatalogueError::CatalogueError(const std::string& runtimeText, std::size_t line)
    : runtime::Error(line == 0 ? "cars.txt: " + runtimeText
                               : "cars.txt, line " + std::to_string(line) + ": " + runtimeText),
      runtimeText_(runtimeText),
      line_(line)
{
}

const std::string& DecadeText(int year)
{
    static const std::string decades[] = {"before 1950",
                                          "between 1950 and 1959",
                                          "between 1960 and 1969",
                                          "between 1970 and 1979",
                                          "between 1980 and 1989",
                                          "between 1990 and 1999",
                                          "2000, and later"};
    if (year <= 1949)
        return decades[0];
    if (year >= 2000)
        return decades[6];
    return decades[(year - 1950) / 10 + 1];
}

// The text fields of a line; the year is checked when the line is read.
void ParseFields(std::string_view line, TCar& car)
{
    car.PicName.assign(Column(line, 0, 3));
    car.Make.assign(Trim(Column(line, 4, 20)));
    car.Model.assign(Trim(Column(line, 24, 30)));
    car.Manufacturer.assign(ParenthesisRule(Trim(Column(line, 54, 40))));
}

TCar ParseLine(std::string_view line)
{
    TCar car;
    ParseFields(line, car);
    car.Decade = DecadeText(runtime::StrToInt(Column(line, 94, 4)));
    return car;
}

void CatalogueParser::EndLine()
{
    if (lineStarted_) {
        int year = 0;
        try {
            year = runtime::StrToInt(Column(line_, 94, 4));
        } catch (const runtime::EConvertError& error) {
            throw CatalogueError(error.Text(), lineNumber_);
        }
        keys_.push_back(KeyOf(Trim(Column(line_, 24, 30)), keys_.size()));
        years_.push_back(year);
        records_.append(line_, 0, kTextBytes);
    }
    line_.clear();
    lineStarted_ = false;
}

void CatalogueParser::Reserve(std::size_t fileBytes)
{
    const std::size_t most = fileBytes / (kLineBytesUsed - 3); // a car's line has its year
    try {
        records_.reserve(most * kTextBytes);
        keys_.reserve(most);
        years_.reserve(most);
    } catch (const std::exception&) {
        // Only a hint: without the room the catalogue is read all the same.
    }
}

// Where the run of bytes from `first` ends: the next LF, CR or byte 26, or the end.
static std::size_t RunEnd(std::string_view bytes, std::size_t first)
{
    const char* const begin = bytes.data() + first;
    const std::size_t size = bytes.size() - first;
    // memchr is vectorised: look for the LF first, then for the rarer two before it.
    const void* found = std::memchr(begin, '\n', size);
    std::size_t end = found ? std::size_t(static_cast<const char*>(found) - begin) : size;
    if (const void* cr = std::memchr(begin, '\r', end))
        end = std::size_t(static_cast<const char*>(cr) - begin);
    if (const void* eof = std::memchr(begin, 26, end))
        end = std::size_t(static_cast<const char*>(eof) - begin);
    return first + end;
}

void CatalogueParser::Feed(std::string_view bytes)
{
    for (std::size_t i = 0; i < bytes.size() && !ended_;) {
        const char c = bytes[i];
        if (c == '\n') {
            if (!afterCR_) { // the LF of a CR LF ends no second line
                EndLine();
                ++lineNumber_;
            }
            afterCR_ = false;
            ++i;
        } else if (c == '\r') {
            EndLine();
            ++lineNumber_;
            afterCR_ = true;
            ++i;
        } else if (c == 26) {
            ended_ = true;
        } else {
            // Take the run of ordinary bytes at once; only its first bytes matter.
            const std::size_t end = RunEnd(bytes, i);
            if (line_.size() < kLineBytesUsed)
                line_.append(bytes.substr(i, std::min(end - i, kLineBytesUsed - line_.size())));
            lineStarted_ = true;
            afterCR_ = false;
            i = end;
        }
    }
}

void CatalogueParser::EndInput()
{
    EndLine();
}

void CatalogueParser::Append(CatalogueParser&& later)
{
    const auto offset = static_cast<std::uint32_t>(keys_.size());
    records_.append(later.records_);
    years_.insert(years_.end(), later.years_.begin(), later.years_.end());
    keys_.reserve(keys_.size() + later.keys_.size());
    for (ModelKey key : later.keys_) {
        key.index += offset;
        keys_.push_back(key);
    }
    lineNumber_ += later.lineNumber_ - 1;
    ended_ = later.ended_;
    later = CatalogueParser();
}

CatalogueParser::CatalogueParser() = default;
CatalogueParser::~CatalogueParser() = default;
CatalogueParser& CatalogueParser::operator=(CatalogueParser&&) noexcept = default;

TCars CatalogueParser::Take(const std::vector<std::size_t>& order)
{
    TCars cars(order.size());
    const auto build = [&](std::size_t first, std::size_t last) {
        for (std::size_t i = first; i < last; ++i) {
#if defined(__GNUC__)
            // The records are read in sorted order, that is all over the file: fetch ahead.
            if (i + 16 < last) {
                const char* ahead = records_.data() + order[i + 16] * kTextBytes;
                __builtin_prefetch(ahead);
                __builtin_prefetch(ahead + 64);
                __builtin_prefetch(&years_[order[i + 16]]);
            }
#endif
            const std::size_t car = order[i];
            ParseFields(std::string_view(records_).substr(car * kTextBytes, kTextBytes), cars[i]);
            cars[i].Decade = DecadeText(years_[car]);
        }
    };
    // A large catalogue is built in two halves at once; each car is written by one side only.
    const std::size_t half = order.size() / 2;
    MaybeTogether(order.size() >= kTogether, [&] { build(0, half); }, [&] { build(half, order.size()); });
    *this = CatalogueParser();
    return cars;
}

TCars CatalogueParser::Finish()
{
    EndLine();
    std::vector<std::size_t> order(keys_.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    return Take(order);
}

TCars CatalogueParser::FinishSorted()
{
    EndLine();
    return Take(ExchangeOrder(keys_));
}

void SortCars(TCars& cars)
{
    const std::size_t n = cars.size();
    std::vector<std::size_t> order;
    if (std::all_of(cars.begin(), cars.end(), [](const TCar& car) { return car.Model.size() <= kKeyBytes; })) {
        std::vector<ModelKey> keys(n);
        for (std::size_t i = 0; i < n; ++i)
            keys[i] = KeyOf(cars[i].Model, i);
        order = ExchangeOrder(keys);
    } else { // models longer than a key: compare the text itself
        std::vector<std::size_t> byModel(n);
        std::iota(byModel.begin(), byModel.end(), std::size_t{0});
        std::stable_sort(byModel.begin(), byModel.end(),
                         [&](std::size_t a, std::size_t b) { return cars[a].Model < cars[b].Model; });
        order = ExchangeOrder(byModel, [&](std::size_t a, std::size_t b) {
            return cars[byModel[a]].Model == cars[byModel[b]].Model;
        });
    }
    TCars sorted;
    sorted.reserve(n);
    for (std::size_t index : order)
        sorted.push_back(std::move(cars[index]));
    cars = std::move(sorted);
}

TCars ParseCars(std::string_view bytes)
{
    CatalogueParser parser;
    parser.Reserve(bytes.size());
    parser.Feed(bytes);
    return parser.FinishSorted();
}

namespace {

using File = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

File OpenCatalogue()
{
    errno = 0;
    File file(std::fopen("cars.txt", "rb"), &std::fclose);
    if (!file)
        throw CatalogueError(ErrnoText(errno), 0);
    return file;
}

// Feeds the parser from the file's current place, `limit` bytes at most.
void FeedFrom(std::FILE* file, CatalogueParser& parser, std::size_t limit)
{
    std::vector<char> buffer(1 << 20);
    while (!parser.Ended() && limit > 0) {
        const std::size_t got = std::fread(buffer.data(), 1, std::min(buffer.size(), limit), file);
        if (got == 0) {
            if (std::ferror(file))
                throw CatalogueError(ErrnoText(errno == 0 ? EIO : errno), 0);
            return;
        }
        parser.Feed(std::string_view(buffer.data(), got));
        limit -= got;
    }
}

// Where a large file can be cut in two at a line break: just after the first LF from
// its middle on; 0 when it is too small or has no LF there.
std::size_t HalfWay(std::FILE* file, std::size_t size)
{
    if (size < (std::size_t(1) << 23) || std::fseek(file, static_cast<long>(size / 2), SEEK_SET) != 0)
        return 0;
    std::vector<char> buffer(1 << 20);
    const std::size_t got = std::fread(buffer.data(), 1, buffer.size(), file);
    std::rewind(file);
    const void* lf = std::memchr(buffer.data(), '\n', got);
    return lf ? size / 2 + std::size_t(static_cast<const char*>(lf) - buffer.data()) + 1 : 0;
}

} // namespace

void ReadCars(TCars& cars)
{
    cars.clear();
    File file = OpenCatalogue();
    std::error_code error;
    const auto size = std::filesystem::file_size("cars.txt", error); // fails for a folder
    CatalogueParser parser;
    if (!error)
        parser.Reserve(static_cast<std::size_t>(size));
    const std::size_t half = error ? 0 : HalfWay(file.get(), static_cast<std::size_t>(size));
    // A large catalogue is read as two halves at once, each from its own handle; the
    // first half's failure, or its byte 26, comes first, as in a read from the start.
    CatalogueParser second;
    std::exception_ptr secondFailure;
    MaybeTogether(
        half > 0, [&] { FeedFrom(file.get(), parser, half > 0 ? half : SIZE_MAX); },
        [&] {
            if (half == 0)
                return;
            try {
                second.Reserve(static_cast<std::size_t>(size) - half);
                File own = OpenCatalogue();
                if (std::fseek(own.get(), static_cast<long>(half), SEEK_SET) != 0)
                    throw CatalogueError(ErrnoText(EIO), 0);
                FeedFrom(own.get(), second, SIZE_MAX);
                second.EndInput();
            } catch (...) {
                secondFailure = std::current_exception();
            }
        });
    if (half > 0 && !parser.Ended()) {
        if (secondFailure) {
            try {
                std::rethrow_exception(secondFailure);
            } catch (const CatalogueError& failure) {
                if (failure.Line() == 0)
                    throw;
                throw CatalogueError(failure.RuntimeText(), failure.Line() + parser.NextLine() - 1);
            }
        }
        parser.Append(std::move(second));
    }
    cars = parser.FinishSorted();
}

std::string PicturePath(const TCar& car)
{
    return runtime::SetDirSeparators("./pics/" + runtime::DisplayText(car.PicName) + ".jpg");
}
