/*
 * Keeps a condition's terms in a list with a hash from folded name to list position, both inside
 * one block that copies of the condition share. Changing methods find the position first, then
 * call ownTerms(), which clones the block if another condition holds it; the clone keeps the
 * order, so the position still fits. The non-const getters also set mTermsHandedOut, after which
 * termsForCopy() gives each new copy its own block. A null block stands for no terms.
 */
#include "brimel_condition.h"

namespace BrimelGenerics {

Condition::Condition(const QString& name, int priority)
    : mName(name)
    , mPriority(priority)
{
}

// The hand-out mark is not copied: the new object gets either a fresh clone or a block from which
// no pointer for change was handed out.
Condition::Condition(const Condition& other)
    : mName(other.mName)
    , mTerms(other.termsForCopy())
    , mExtra(other.mExtra)
    , mPriority(other.mPriority)
    , mEditable(other.mEditable)
    , mDataChanged(other.mDataChanged)
{
}

Condition& Condition::operator=(const Condition& other)
{
    // The copy is complete before this object is touched, so an exception while copying leaves it
    // as it was.
    if (this != &other) {
        Condition copy(other);
        *this = std::move(copy);
    }
    return *this;
}

Condition::Condition(Condition&& other) noexcept
    : mName(std::move(other.mName))
    , mTerms(std::move(other.mTerms))
    , mExtra(std::move(other.mExtra))
    , mPriority(other.mPriority)
    , mEditable(other.mEditable)
    , mDataChanged(other.mDataChanged)
    , mTermsHandedOut(other.mTermsHandedOut)
{
    // The mark travels with the block, since pointers handed out earlier still point into it. The
    // source is left with a null block, so its mark is cleared.
    other.mTermsHandedOut = false;
}

Condition& Condition::operator=(Condition&& other) noexcept
{
    // Without this test, assigning an object to itself would clear its own mark in the last step.
    if (this != &other) {
        mName = std::move(other.mName);
        mTerms = std::move(other.mTerms);
        mExtra = std::move(other.mExtra);
        mPriority = other.mPriority;
        mEditable = other.mEditable;
        mDataChanged = other.mDataChanged;
        mTermsHandedOut = other.mTermsHandedOut;
        other.mTermsHandedOut = false;
    }
    return *this;
}

Condition::~Condition() = default;

std::shared_ptr<Condition::Terms> Condition::copyOf(const Terms& terms)
{
    auto copy = std::make_shared<Terms>();
    copy->list.reserve(terms.list.size());
    for (const auto& term : terms.list)
        copy->list.push_back(std::make_unique<Term>(*term));
    // The positions can be taken over as they are because the list was cloned in the same order.
    copy->index = terms.index;
    return copy;
}

std::shared_ptr<Condition::Terms> Condition::termsForCopy() const
{
    if (!mTerms || !mTermsHandedOut)
        return mTerms;
    return copyOf(*mTerms);
}

// Call this before taking a pointer or reference to a term: one taken earlier may belong to the
// block that the other holders keep.
Condition::Terms& Condition::ownTerms()
{
    if (!mTerms)
        mTerms = std::make_shared<Terms>();
    else if (mTerms.use_count() > 1)
        mTerms = copyOf(*mTerms);
    return *mTerms;
}

QString Condition::termKey(const QString& name)
{
    // Names are mostly ASCII, where folding is lowering A to Z.
    const QChar* chars = name.constData();
    // The scan stops at the first character outside ASCII; `lower` is only used when the whole
    // name is ASCII.
    const int size = name.size();
    bool ascii = true;
    bool lower = true;
    for (int i = 0; i < size && ascii; ++i) {
        const ushort u = chars[i].unicode();
        ascii = u < 0x80;
        lower = lower && !(u >= 'A' && u <= 'Z');
    }
    if (ascii) {
        // A name without capitals is its own key, so no new text is built.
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
        // A surrogate pair is folded as one code point: D801 DC00 (U+10400) becomes D801 DC28
        // (U+10428). A surrogate without its partner goes through the other branch alone.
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
    return mTerms ? mTerms->index.value(termKey(name), -1) : -1;
}

void Condition::rebuildIndex(Terms& terms)
{
    terms.index.clear();
    terms.index.reserve(static_cast<int>(terms.list.size()));
    for (size_t i = 0; i < terms.list.size(); ++i)
        terms.index.insert(termKey(terms.list[i]->getName()), static_cast<int>(i));
}

const Term* Condition::getTerm(const QString& name) const
{
    const int index = indexOfTerm(name);
    return index < 0 ? nullptr : mTerms->list[static_cast<size_t>(index)].get();
}

Term* Condition::getTerm(const QString& name)
{
    // Looked up before ownTerms(), so asking for an absent name neither clones the block nor sets
    // the mark.
    const int index = indexOfTerm(name);
    if (index < 0)
        return nullptr;
    Term* term = ownTerms().list[static_cast<size_t>(index)].get();
    mTermsHandedOut = true;
    return term;
}

void Condition::addTerm(const Term& term)
{
    // A replaced term keeps its index entry, as both spellings fold to one key: adding "WIDTH"
    // over "Width" at position 2 leaves "width" -> 2. The new copy is built before the old term is
    // released, so `term` may be the held one itself.
    const int index = indexOfTerm(term.getName());
    Terms& terms = ownTerms();
    if (index < 0) {
        // The size is read before the term is appended: with three terms held, the new one gets
        // position 3.
        terms.index.insert(termKey(term.getName()), static_cast<int>(terms.list.size()));
        terms.list.push_back(std::make_unique<Term>(term));
    } else
        terms.list[static_cast<size_t>(index)] = std::make_unique<Term>(term);
}

bool Condition::addNewTerm(Term&& term)
{
    // The key is taken while `term` still has its name, and tested before ownTerms(), so a refused
    // term leaves the block shared.
    QString key = termKey(term.getName());
    if (holdsTermKey(key))
        return false;
    Terms& terms = ownTerms();
    terms.index.insert(std::move(key), static_cast<int>(terms.list.size()));
    terms.list.push_back(std::make_unique<Term>(std::move(term)));
    return true;
}

void Condition::reserveTerms(int count)
{
    // Also creates the block when there is none, and clones a shared one. `count` must not be
    // negative, as it is cast to an unsigned size.
    Terms& terms = ownTerms();
    terms.list.reserve(static_cast<size_t>(count));
    terms.index.reserve(count);
}

bool Condition::removeTerm(const QString& name)
{
    return removeTermByKey(termKey(name));
}

bool Condition::removeTermByKey(const QString& key)
{
    const int index = mTerms ? mTerms->index.value(key, -1) : -1;
    if (index < 0)
        return false;
    Terms& terms = ownTerms();
    terms.list.erase(terms.list.begin() + index);
    // Terms behind the removed one move up by one: taking out position 1 of three moves the last
    // from 2 to 1, so the old index no longer fits.
    rebuildIndex(terms);
    return true;
}

const Term* Condition::getTermAt(int index) const
{
    // The count is 0 for a null block, so this range test also keeps mTerms from being read when
    // null.
    if (index < 0 || index >= getTermCount())
        return nullptr;
    return mTerms->list[static_cast<size_t>(index)].get();
}

Term* Condition::getTermAt(int index)
{
    if (index < 0 || index >= getTermCount())
        return nullptr;
    Term* term = ownTerms().list[static_cast<size_t>(index)].get();
    mTermsHandedOut = true;
    return term;
}

QStringList Condition::getTermNames() const
{
    QStringList names;
    names.reserve(getTermCount());
    for (int i = 0; i < getTermCount(); ++i)
        names << mTerms->list[static_cast<size_t>(i)]->getName();
    return names;
}

bool Condition::sameContent(const Condition& other) const
{
    if (mName != other.mName || mPriority != other.mPriority || mEditable != other.mEditable
        || mExtra != other.mExtra || getTermCount() != other.getTermCount())
        return false;
    // Copies that still share a block, and two conditions with null blocks, are equal without
    // comparing terms. If just one block is null, the other is empty by the count test, and the
    // loop below does not run.
    if (mTerms == other.mTerms)
        return true;
    for (int i = 0; i < getTermCount(); ++i)
        if (!mTerms->list[static_cast<size_t>(i)]->sameContent(*other.mTerms->list[static_cast<size_t>(i)]))
            return false;
    return true;
}

} // namespace BrimelGenerics
