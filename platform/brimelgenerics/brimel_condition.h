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
// term by removing it and adding the renamed copy (Term::setName on a held term bypasses the index).
//
// Copies are independent: a change of one never shows in another. A copy shares the terms of the
// original until either changes them (copy-on-write), so copying a condition, or a rule set of them,
// copies no term. Once a term has been handed out for change (the non-const getTerm or getTermAt),
// copies of that condition copy its terms at once, so the pointer changes this condition alone.
// Term pointers handed out stay owned by the condition and valid until that term is removed or
// replaced, or the condition is destroyed or assigned to; a const one read after the condition's
// terms changed behind a copy may show the terms as they were.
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

    // The term of that name (ignoring case); null if absent. Owned by the condition. The non-const
    // form is for changing the term: the condition's terms become its own first.
    const Term* getTerm(const QString& name) const;
    Term* getTerm(const QString& name);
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
    int getTermCount() const { return mTerms ? static_cast<int>(mTerms->list.size()) : 0; }
    // Term at a position (0 .. count-1), in the order they were added; null outside. The non-const
    // form is for changing the term, as getTerm.
    const Term* getTermAt(int index) const;
    Term* getTermAt(int index);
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

    // The name folded code point by code point, as comparing ignoring case folds it.
    static QString termKey(const QString& name);
    // removeTerm with the name already folded (see termKey), for removing one name from many conditions.
    bool removeTermByKey(const QString& key);
    // Whether a term of that folded name is held.
    bool holdsTermKey(const QString& key) const { return mTerms && mTerms->index.contains(key); }

private:
    friend class LeadRulesSet;
    // The terms and their index, shared between copies until one of them changes its terms.
    struct Terms
    {
        std::vector<std::unique_ptr<Term>> list;
        QHash<QString, int> index; // case-folded name -> position in list
    };

    int indexOfTerm(const QString& name) const;
    // The terms to change: this condition's own (copied first while another condition shares them).
    Terms& ownTerms();
    // The terms as a copy shares them: a copy of its own once a term was handed out for change.
    std::shared_ptr<Terms> termsForCopy() const;
    static std::shared_ptr<Terms> copyOf(const Terms& terms);
    static void rebuildIndex(Terms& terms);

    QString mName;
    std::shared_ptr<Terms> mTerms; // null: no terms
    QJsonObject mExtra;
    int mPriority;
    bool mEditable = true;
    bool mDataChanged = false;
    bool mTermsHandedOut = false; // a term pointer for change was handed out
};

} // namespace BrimelGenerics
