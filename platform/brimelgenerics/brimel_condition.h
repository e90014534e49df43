#pragma once
// Condition: a named, prioritised set of terms that selects the items a rule applies to.
#include "brimel_term.h"

#include <QHash>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

#include "brimelgenerics_export.h"

namespace BrimelGenerics {

// A condition owns its terms. Term names are compared ignoring case; a condition holds at most one
// term per name. Lookups by name use a hash index (O(1)); removing a term rebuilds it. Rename a held
// term by removing it and adding the renamed copy (Term::setName on a held term bypasses the index). Copy construction and assignment copy every term (fully independent copies).
// Term pointers handed out stay owned by the condition and valid until that term is removed or
// replaced, or the condition is destroyed or assigned to.
class BRIMELGENERICS_EXPORT Condition
{
public:
    Condition(const QString& name, int priority);
    Condition(const Condition& other);
    Condition& operator=(const Condition& other);
    Condition(Condition&& other) noexcept;
    Condition& operator=(Condition&& other) noexcept;
    ~Condition();

    const QString& getName() const { return mName; }
    // Renames this object only. A condition held by a LeadRulesSet is renamed with
    // LeadRulesSet::setCondition, which also renames the rules that name it.
    void setName(const QString& name) { mName = name; }
    int getPriority() const { return mPriority; }
    void setPriority(int priority) { mPriority = priority; }
    bool isEditable() const { return mEditable; }
    void setEditable(bool editable) { mEditable = editable; }

    // The term of that name (ignoring case); null if absent. Owned by the condition.
    Term* getTerm(const QString& name) const;
    // Adds a copy of the term. A term of the same name (ignoring case) is replaced by the copy, in
    // its place; so a condition never holds two terms of one name.
    void addTerm(const Term& term);
    // Adds the term, taken over, unless the condition holds a term of that name (ignoring case):
    // then false, and `term` is left as it was.
    bool addNewTerm(Term&& term);
    // Room for `count` terms, for a condition about to get them one by one.
    void reserveTerms(int count);
    // Removes the term of that name (ignoring case); false if there was none.
    bool removeTerm(const QString& name);
    int getTermCount() const { return static_cast<int>(mTerms.size()); }
    // Term at a position (0 .. count-1), in the order they were added; null outside.
    Term* getTermAt(int index) const;
    QStringList getTermNames() const;

    // Edit mark of the row this condition stands for; not part of the rule data.
    void dataChanged(bool changed) { mDataChanged = changed; }
    bool dataChanged() const { return mDataChanged; }

    // Keys of the condition's file entry that this library does not know; kept for writing back.
    const QJsonObject& extraFields() const { return mExtra; }
    void setExtraFields(const QJsonObject& extra) { mExtra = extra; }

    // Same name, priority, editable flag, terms (in order) and extra fields; edit marks ignored.
    bool sameContent(const Condition& other) const;
    bool operator==(const Condition& other) const { return sameContent(other); }
    bool operator!=(const Condition& other) const { return !sameContent(other); }

private:
    friend class LeadRulesSet;
    // removeTerm with the name already folded (see termKey), for removing one name from many conditions.
    bool removeTermByKey(const QString& key);
    int indexOfTerm(const QString& name) const;
    void rebuildTermIndex();
    // The name folded code point by code point, as comparing ignoring case folds it.
    static QString termKey(const QString& name);

    QString mName;
    std::vector<std::unique_ptr<Term>> mTerms;
    QHash<QString, int> mTermIndex; // case-folded name -> position in mTerms
    QJsonObject mExtra;
    int mPriority;
    bool mEditable = true;
    bool mDataChanged = false;
};

} // namespace BrimelGenerics
