#ifndef KVX4_GEN_RANDOM_SOURCE_H
#define KVX4_GEN_RANDOM_SOURCE_H

#include <QString>
#include <QStringList>

namespace KVX4Gen {

// Small deterministic random source (splitmix64); the same seed gives the same
// sequence on every platform, unlike the standard distributions.
class Random
{
public:
    explicit Random(quint64 seed) : mState(seed) {}

    quint64 next();
    int below(int n);                       // 0 .. n-1
    double uniform(double lo, double hi);   // [lo, hi)
    bool chance(double p);
    const QString& pick(const QStringList& list);

private:
    quint64 mState;
};

} // namespace KVX4Gen

#endif
