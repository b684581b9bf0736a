#include "modelorder.h"

#include <algorithm>
#include <bit>
#include <numeric>
#include <utility>
#include <vector>

namespace {

// Counts over positions 0..n-1: sums of a prefix, and the place of the k-th unit.
class Fenwick {
public:
    explicit Fenwick(std::size_t n) : tree_(n + 1, 0) {}
    void Add(std::size_t position, std::uint32_t delta)
    {
        for (std::size_t i = position + 1; i < tree_.size(); i += i & (~i + 1))
            tree_[i] += delta;
    }
    // The sum over positions [0, end).
    std::uint32_t Prefix(std::size_t end) const
    {
        std::uint32_t sum = 0;
        for (std::size_t i = end; i > 0; i -= i & (~i + 1))
            sum += tree_[i];
        return sum;
    }
    // Takes one from the position that holds the (k+1)-th unit and gives the position;
    // k becomes the unit's rank there. The nodes passed on the left hold it, so the
    // descent itself takes it out; the steps go without branches, as the data decide.
    std::size_t TakeKth(std::uint32_t& k)
    {
        std::size_t position = 0;
        for (std::size_t step = std::bit_floor(tree_.size() - 1); step > 0; step /= 2) {
            const std::size_t next = position + step;
            if (next >= tree_.size())
                continue;
            const std::uint32_t count = tree_[next];
            const bool right = count <= k;
            tree_[next] = count - !right;
            k -= right ? count : 0;
            position = right ? next : position;
        }
        return position;
    }

private:
    std::vector<std::uint32_t> tree_;
};

// A set of positions 0..n-1 that counts its members below a position and finds the
// k-th: one bit a position, and the counts of whole 64-bit words in a tree. The tree is
// 64 times smaller than one over positions, so it stays in the cache.
class PositionSet {
public:
    // Empty, or holding all of 0..n-1.
    PositionSet(std::size_t n, bool full) : bits_(n / 64 + 1, 0), words_(n / 64 + 1)
    {
        if (!full)
            return;
        std::fill(bits_.begin(), bits_.end() - 1, ~std::uint64_t(0));
        bits_.back() = (std::uint64_t(1) << (n % 64)) - 1;
        for (std::size_t word = 0; word < bits_.size(); ++word)
            words_.Add(word, static_cast<std::uint32_t>(std::popcount(bits_[word])));
    }
    void Insert(std::size_t position)
    {
        bits_[position / 64] |= std::uint64_t(1) << (position % 64);
        words_.Add(position / 64, 1);
    }
    // The members in [0, end).
    std::uint32_t CountBelow(std::size_t end) const
    {
        const std::uint64_t below = (std::uint64_t(1) << (end % 64)) - 1;
        return words_.Prefix(end / 64) + static_cast<std::uint32_t>(std::popcount(bits_[end / 64] & below));
    }
    // Removes the (k+1)-th member and gives it.
    std::size_t TakeKth(std::uint32_t k)
    {
        const std::size_t word = words_.TakeKth(k);
        std::uint64_t bits = bits_[word];
        for (; k > 0; --k)
            bits &= bits - 1; // the lowest member out
        const int bit = std::countr_zero(bits);
        bits_[word] &= ~(std::uint64_t(1) << bit);
        return word * 64 + static_cast<std::size_t>(bit);
    }

private:
    std::vector<std::uint64_t> bits_;
    Fenwick words_;
};

// The exchange sort's order among the k cars of one model, from file order. Walking the
// file, each car of the model joins the back of a queue and each car of a smaller model
// moves the queue's front to its back; the queue at the end is the order.
// smaller[m]: the cars of smaller models after the m-th car of the model and before the
// next. The queue is kept as a ring: a new car goes in just before the front, a turn
// moves the front; where each car ends up in the ring is found last car first.
std::vector<std::uint32_t> QueueOrder(std::span<const std::uint32_t> smaller)
{
    const std::size_t k = smaller.size();
    if (k <= 32) { // a short queue is simply walked
        std::vector<std::uint32_t> queue;
        for (std::size_t m = 0; m < k; ++m) {
            queue.push_back(static_cast<std::uint32_t>(m));
            std::rotate(queue.begin(), queue.begin() + static_cast<std::ptrdiff_t>(smaller[m] % queue.size()),
                        queue.end());
        }
        return queue;
    }
    std::vector<std::uint32_t> insertAt(k);
    std::size_t front = 0;
    for (std::size_t m = 1; m <= k; ++m) {
        insertAt[m - 1] = static_cast<std::uint32_t>(front);
        front = (front + 1 + smaller[m - 1]) % m;
    }
    std::vector<std::uint32_t> ring(k);
    PositionSet free(k, true);
    for (std::size_t m = k; m-- > 0;) {
        ring[free.TakeKth(insertAt[m])] = static_cast<std::uint32_t>(m);
    }
    std::vector<std::uint32_t> queue(k); // the ring read from its front
    std::rotate_copy(ring.begin(), ring.begin() + static_cast<std::ptrdiff_t>(front), ring.end(), queue.begin());
    return queue;
}

} // namespace

std::vector<std::uint32_t> ExchangeOrder(std::span<const std::uint32_t> byModel,
                                         const std::function<bool(std::size_t)>& sameAsPrevious)
{
    const std::size_t n = byModel.size();
    std::vector<std::uint32_t> order(n);
    std::iota(order.begin(), order.end(), 0u);
    std::vector<std::pair<std::size_t, std::size_t>> runs; // [first, last) of equal models
    for (std::size_t first = 0; first < n;) {
        std::size_t last = first + 1;
        while (last < n && sameAsPrevious(last))
            ++last;
        if (last - first > 1)
            runs.emplace_back(first, last);
        first = last;
    }
    // Every car ahead of a run in byModel has a smaller model: the tree holds their file
    // positions, and counts those between two cars of the run.
    PositionSet placed(runs.empty() ? 0 : n, false);
    std::size_t done = 0;
    for (const auto& [first, last] : runs) {
        for (; done < first; ++done)
            placed.Insert(byModel[done]);
        std::vector<std::uint32_t> smaller(last - first);
        std::uint32_t before = placed.CountBelow(byModel[first]);
        for (std::size_t m = first; m < last; ++m) {
            const std::uint32_t upToNext = placed.CountBelow(m + 1 < last ? byModel[m + 1] : n);
            smaller[m - first] = upToNext - before;
            before = upToNext;
        }
        const std::vector<std::uint32_t> queue = QueueOrder(smaller);
        for (std::size_t j = 0; j < queue.size(); ++j)
            order[first + j] = static_cast<std::uint32_t>(first + queue[j]);
    }
    return order;
}
