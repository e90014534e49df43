#include "brimel_condition.h"

namespace BrimelGenerics {

Condition::Condition(const QString& name, int priority)
    : mName(name)
    , mPriority(priority)
{
}

Condition::Condition(const Condition& other)
    : mName(other.mName)
    , mTermIndex(other.mTermIndex)
    , mExtra(other.mExtra)
    , mPriority(other.mPriority)
    , mEditable(other.mEditable)
    , mDataChanged(other.mDataChanged)
{
    mTerms.reserve(other.mTerms.size());
    for (const auto& term : other.mTerms)
        mTerms.push_back(std::make_unique<Term>(*term));
}

Condition& Condition::operator=(const Condition& other)
{
    if (this != &other) {
        Condition copy(other);
        *this = std::move(copy);
    }
    return *this;
}

Condition::Condition(Condition&& other) noexcept = default;
Condition& Condition::operator=(Condition&& other) noexcept = default;
Condition::~Condition() = default;

QString Condition::termKey(const QString& name)
{
    // Names are mostly ASCII, where folding is lowering A to Z.
    const QChar* chars = name.constData();
    const int size = name.size();
    bool ascii = true;
    bool lower = true;
    for (int i = 0; i < size && ascii; ++i) {
        const ushort u = chars[i].unicode();
        ascii = u < 0x80;
        lower = lower && !(u >= 'A' && u <= 'Z');
    }
    if (ascii) {
        if (lower)
            return name;
        QString key(size, Qt::Uninitialized);
        QChar* out = key.data();
        for (int i = 0; i < size; ++i) {
            const ushort u = chars[i].unicode();
            out[i] = QChar(ushort(u >= 'A' && u <= 'Z' ? u + ('a' - 'A') : u));
        }
        return key;
    }
    QString key;
    key.reserve(name.size());
    for (int i = 0; i < name.size(); ++i) {
        const QChar c = name.at(i);
        if (c.isHighSurrogate() && i + 1 < name.size() && name.at(i + 1).isLowSurrogate()) {
            const uint folded = QChar::toCaseFolded(QChar::surrogateToUcs4(c, name.at(i + 1)));
            key.append(QChar(QChar::highSurrogate(folded)));
            key.append(QChar(QChar::lowSurrogate(folded)));
            ++i;
        } else {
            key.append(c.toCaseFolded());
        }
    }
    return key;
}

int Condition::indexOfTerm(const QString& name) const
{
    return mTermIndex.value(termKey(name), -1);
}

void Condition::rebuildTermIndex()
{
    mTermIndex.clear();
    mTermIndex.reserve(static_cast<int>(mTerms.size()));
    for (size_t i = 0; i < mTerms.size(); ++i)
        mTermIndex.insert(termKey(mTerms[i]->getName()), static_cast<int>(i));
}

Term* Condition::getTerm(const QString& name) const
{
    const int index = indexOfTerm(name);
    return index < 0 ? nullptr : mTerms[static_cast<size_t>(index)].get();
}

void Condition::addTerm(const Term& term)
{
    const int index = indexOfTerm(term.getName());
    if (index < 0) {
        mTermIndex.insert(termKey(term.getName()), static_cast<int>(mTerms.size()));
        mTerms.push_back(std::make_unique<Term>(term));
    } else
        mTerms[static_cast<size_t>(index)] = std::make_unique<Term>(term);
}

bool Condition::addNewTerm(Term&& term)
{
    QString key = termKey(term.getName());
    if (mTermIndex.contains(key))
        return false;
    mTermIndex.insert(std::move(key), static_cast<int>(mTerms.size()));
    mTerms.push_back(std::make_unique<Term>(std::move(term)));
    return true;
}

void Condition::reserveTerms(int count)
{
    mTerms.reserve(static_cast<size_t>(count));
    mTermIndex.reserve(count);
}

bool Condition::removeTerm(const QString& name)
{
    return removeTermByKey(termKey(name));
}

bool Condition::removeTermByKey(const QString& key)
{
    const int index = mTermIndex.value(key, -1);
    if (index < 0)
        return false;
    mTerms.erase(mTerms.begin() + index);
    rebuildTermIndex();
    return true;
}

Term* Condition::getTermAt(int index) const
{
    if (index < 0 || index >= getTermCount())
        return nullptr;
    return mTerms[static_cast<size_t>(index)].get();
}

QStringList Condition::getTermNames() const
{
    QStringList names;
    names.reserve(static_cast<int>(mTerms.size()));
    for (const auto& term : mTerms)
        names << term->getName();
    return names;
}

bool Condition::sameContent(const Condition& other) const
{
    if (mName != other.mName || mPriority != other.mPriority || mEditable != other.mEditable
        || mExtra != other.mExtra || mTerms.size() != other.mTerms.size())
        return false;
    for (size_t i = 0; i < mTerms.size(); ++i)
        if (!mTerms[i]->sameContent(*other.mTerms[i]))
            return false;
    return true;
}

} // namespace BrimelGenerics
