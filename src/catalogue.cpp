#include "catalogue.h"

#include "runtime.h"

#include <algorithm>
#include <bit>
#include <compare>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <cstdint>
#include <iterator>
#include <limits>
#include <memory>
#include <exception>
#include <filesystem>
#include <numeric>
#include <span>
#include <thread>
#include <utility>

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

    // By model only: byte order, a proper prefix first.
    std::strong_ordering CompareModel(const ModelKey& other) const
    {
        for (std::size_t i = 0; i < std::size(words); ++i)
            if (words[i] != other.words[i])
                return words[i] <=> other.words[i];
        return length <=> other.length;
    }
    bool SameModel(const ModelKey& other) const
    {
        return length == other.length && std::equal(std::begin(words), std::end(words), std::begin(other.words));
    }
    bool operator<(const ModelKey& other) const
    {
        const std::strong_ordering model = CompareModel(other);
        return model < 0 || (model == 0 && index < other.index);
    }
};

static ModelKey KeyOf(std::string_view model, std::size_t index)
{
    unsigned char bytes[kKeyBytes] = {};
    std::memcpy(bytes, model.data(), std::min(model.size(), kKeyBytes));
    ModelKey key;
    for (std::size_t w = 0; w < std::size(key.words); ++w) {
        std::uint64_t word = 0; // big-endian: the first byte weighs most
        for (std::size_t i = 0; i < 8; ++i)
            word = word << 8 | bytes[w * 8 + i];
        key.words[w] = word;
    }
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

// Runs work(part) for parts 0..parts-1, each on a thread of its own (part 0 on this
// one); the first error in part order is rethrown once all are done.
template <class Work>
void InParts(std::size_t parts, Work work)
{
    std::vector<std::exception_ptr> failures(parts);
    std::vector<std::thread> threads;
    threads.reserve(parts);
    const auto run = [&](std::size_t part) {
        try {
            work(part);
        } catch (...) {
            failures[part] = std::current_exception();
        }
    };
    try {
        for (std::size_t part = 1; part < parts; ++part)
            threads.emplace_back(run, part);
    } catch (...) { // no thread to be had: the rest runs here
        for (std::size_t part = threads.size() + 1; part < parts; ++part)
            run(part);
    }
    run(0);
    for (std::thread& thread : threads)
        thread.join();
    for (const std::exception_ptr& failure : failures)
        if (failure)
            std::rethrow_exception(failure);
}

// Runs `here` on this thread and `there` on a second one at once, when `together`;
// otherwise one after the other. An error from either is rethrown once both are done,
// here's first.
template <class Here, class There>
void MaybeTogether(bool together, Here here, There there)
{
    if (!together) {
        here();
        there();
        return;
    }
    InParts(2, [&](std::size_t part) { part == 0 ? here() : there(); });
}

// Enough cars that a second thread pays for itself.
constexpr std::size_t kTogether = 65536;

// Parts for work on n cars that any number of threads can share.
std::size_t PartsFor(std::size_t n)
{
    if (n < kTogether)
        return 1;
    const std::size_t cores = std::max(1u, std::thread::hardware_concurrency());
    return std::min({cores, std::size_t(4), n / (kTogether / 2)});
}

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

// When few models are shared by many cars, sorting a car for each is wasted: number the
// models through a hash table, sort only the distinct ones and place the cars by
// counting, equal models in file order. Gives up, with an empty result, as soon as the
// models are too many for that to pay.
std::vector<std::size_t> ExchangeOrderFewModels(const std::vector<ModelKey>& first, const std::vector<ModelKey>& second)
{
    const std::size_t n = first.size() + second.size();
    const std::size_t most = n / 8 + 16;
    const int bits = static_cast<int>(std::bit_width(2 * most));
    const std::size_t mask = (std::size_t(1) << bits) - 1;
    constexpr std::uint32_t kNone = std::numeric_limits<std::uint32_t>::max();
    std::vector<std::uint32_t> slots(mask + 1, kNone); // model numbers
    std::vector<ModelKey> models;
    std::vector<std::uint32_t> modelOf(n);
    for (std::size_t car = 0; car < n; ++car) {
        const ModelKey& key = car < first.size() ? first[car] : second[car - first.size()];
        std::uint64_t hash = key.length;
        for (const std::uint64_t word : key.words)
            hash = std::rotl(hash, 23) ^ word;
        hash *= 0x9E3779B97F4A7C15u;
        std::size_t slot = static_cast<std::size_t>(hash >> (64 - bits));
        while (slots[slot] != kNone && !models[slots[slot]].SameModel(key))
            slot = (slot + 1) & mask;
        if (slots[slot] == kNone) {
            // Mostly distinct models show in the first few thousand cars already.
            if (models.size() == most || (car == 4096 && models.size() > 2048))
                return {};
            slots[slot] = static_cast<std::uint32_t>(models.size());
            models.push_back(key);
        }
        modelOf[car] = slots[slot];
    }
    std::vector<std::uint32_t> byKey(models.size());
    std::iota(byKey.begin(), byKey.end(), 0u);
    std::sort(byKey.begin(), byKey.end(), [&](std::uint32_t a, std::uint32_t b) { return models[a].CompareModel(models[b]) < 0; });
    std::vector<std::size_t> start(models.size(), 0); // by model number
    for (std::uint32_t model : modelOf)
        ++start[model];
    std::size_t sum = 0;
    for (const std::uint32_t model : byKey) { // counts become first places
        const std::size_t count = start[model];
        start[model] = sum;
        sum += count;
    }
    std::vector<std::size_t> byModel(n);
    std::vector<std::uint32_t> modelAt(n); // by place in byModel
    for (std::size_t car = 0; car < n; ++car) {
        const std::size_t place = start[modelOf[car]]++;
        byModel[place] = car;
        modelAt[place] = modelOf[car];
    }
    return ExchangeOrder(std::move(byModel), [&](std::size_t a, std::size_t b) { return modelAt[a] == modelAt[b]; });
}

// The same from model keys: the cars of `first`, then those of `second` (whose
// indexes count on from first's). Empties both key lists.
std::vector<std::size_t> ExchangeOrder(std::vector<ModelKey>& first, std::vector<ModelKey>& second)
{
    const std::size_t n = first.size() + second.size();
    if (std::vector<std::size_t> order = ExchangeOrderFewModels(first, second); !order.empty()) {
        first = {};
        second = {};
        return order;
    }
    // Each run sorted on its own thread, then one merge; one list is sorted as its two
    // halves all the same, and its indexes are already its own.
    std::span<ModelKey> run(first), later(second);
    std::uint32_t offset = static_cast<std::uint32_t>(first.size());
    if (second.empty()) {
        later = run.subspan(n / 2);
        run = run.first(n / 2);
        offset = 0;
    }
    MaybeTogether(n >= kTogether, [&] { std::sort(run.begin(), run.end()); },
                  [&] {
                      for (ModelKey& key : later)
                          key.index += offset;
                      std::sort(later.begin(), later.end());
                  });
    std::vector<ModelKey> keys(n);
    std::merge(run.begin(), run.end(), later.begin(), later.end(), keys.begin());
    first = {};
    second = {};
    std::vector<std::size_t> byModel(n);
    for (std::size_t i = 0; i < n; ++i)
        byModel[i] = keys[i].index;
    return ExchangeOrder(std::move(byModel), [&](std::size_t a, std::size_t b) { return keys[a].SameModel(keys[b]); });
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
    car.Decade = DecadeText(runtime::ParseInteger(Column(line, 94, 4)));
    return car;
}

void CatalogueParser::EndLine()
{
    if (lineStarted_) {
        int year = 0;
        try {
            year = runtime::ParseInteger(Column(line_, 94, 4));
        } catch (const runtime::IntegerSyntaxError& error) {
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

CatalogueParser::CatalogueParser() = default;
CatalogueParser::~CatalogueParser() = default;
CatalogueParser& CatalogueParser::operator=(CatalogueParser&&) noexcept = default;

void CatalogueParser::Take(const std::vector<std::size_t>& order, CatalogueParser& later, TCars& cars)
{
    // Cars from `offset` on are the later parser's.
    const std::size_t offset = years_.size();
    const char* const records[2] = {records_.data(), later.records_.data()};
    const int* const years[2] = {years_.data(), later.years_.data()};
    const auto place = [offset](std::size_t car) {
        const std::size_t side = car >= offset ? 1 : 0;
        return std::pair(side, car - side * offset);
    };
    // Each car is written by one part only.
    const std::size_t parts = PartsFor(order.size());
    InParts(parts, [&](std::size_t part) {
        const std::size_t last = order.size() * (part + 1) / parts;
        for (std::size_t i = order.size() * part / parts; i < last; ++i) {
#if defined(__GNUC__)
            // The records are read in sorted order, that is all over the file: fetch ahead.
            if (i + 16 < last) {
                const auto [side, at] = place(order[i + 16]);
                const char* ahead = records[side] + at * kTextBytes;
                __builtin_prefetch(ahead);
                __builtin_prefetch(ahead + 64);
                __builtin_prefetch(years[side] + at);
            }
#endif
            const auto [side, at] = place(order[i]);
            ParseFields(std::string_view(records[side] + at * kTextBytes, kTextBytes), cars[i]);
            cars[i].Decade = DecadeText(years[side][at]);
        }
    });
    *this = CatalogueParser();
    later = CatalogueParser();
}

TCars CatalogueParser::Finish()
{
    EndLine();
    std::vector<std::size_t> order(keys_.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    TCars cars(order.size());
    CatalogueParser none;
    Take(order, none, cars);
    return cars;
}

TCars CatalogueParser::FinishSorted()
{
    return FinishSorted(CatalogueParser());
}

TCars CatalogueParser::FinishSorted(CatalogueParser&& later)
{
    EndLine();
    later.EndLine();
    // The empty cars are made while the order is worked out: that is most of a large
    // catalogue's memory to be touched once.
    const std::size_t n = keys_.size() + later.keys_.size();
    std::vector<std::size_t> order;
    TCars cars;
    MaybeTogether(n >= kTogether, [&] { order = ExchangeOrder(keys_, later.keys_); }, [&] { cars.resize(n); });
    Take(order, later, cars);
    return cars;
}

void SortCars(TCars& cars)
{
    const std::size_t n = cars.size();
    std::vector<std::size_t> order;
    if (std::all_of(cars.begin(), cars.end(), [](const TCar& car) { return car.Model.size() <= kKeyBytes; })) {
        std::vector<ModelKey> keys(n);
        for (std::size_t i = 0; i < n; ++i)
            keys[i] = KeyOf(cars[i].Model, i);
        std::vector<ModelKey> none;
        order = ExchangeOrder(keys, none);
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
    const std::size_t half = error ? 0 : HalfWay(file.get(), static_cast<std::size_t>(size));
    CatalogueParser parser;
    if (!error)
        parser.Reserve(half > 0 ? half : static_cast<std::size_t>(size));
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
        cars = parser.FinishSorted(std::move(second));
        return;
    }
    cars = parser.FinishSorted();
}

std::string PicturePath(const TCar& car)
{
    return runtime::WithNativeSeparators("./pics/" + runtime::DisplayText(car.PicName) + ".jpg");
}
