/*
 * Every draw comes from next(), which moves the one shared state forward, so adding, dropping or
 * reordering calls changes everything generated afterwards.
 */
#include "random_source.h"

namespace KVX4Gen {

quint64 Random::next()
{
    quint64 z = (mState += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

int Random::below(int n)
{
    return n <= 1 ? 0 : int(next() % quint64(n));
}

double Random::uniform(double lo, double hi)
{
    // The top 53 bits divided by 2^53 give an exact double below 1.
    return lo + (hi - lo) * (double(next() >> 11) / 9007199254740992.0);
}

bool Random::chance(double p)
{
    return uniform(0.0, 1.0) < p;
}

const QString& Random::pick(const QStringList& list)
{
    return list.at(below(list.size()));
}

} // namespace KVX4Gen
