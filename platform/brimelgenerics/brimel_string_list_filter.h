#pragma once
// String-list filter: matching texts against a list of wildcard parameters.
#include <QString>
#include <QStringList>

#include "brimelgenerics_export.h"

namespace BrimelGenerics {

// A filter over values of type T.
template <typename T>
class BRIMELGENERICS_EXPORT IFilter
{
public:
    virtual bool accepts(const T& values) = 0;
    virtual ~IFilter() = default;
};

// Instantiated once, in the library, so its vtable and typeinfo are shared with its users.
extern template class BRIMELGENERICS_EXPORT IFilter<QStringList>;

// Parameters come from a text split at commas and semicolons (and at any extra separator
// characters given to setFilter), each trimmed; empty parameters are dropped. A value matches a
// parameter as a case-insensitive wildcard pattern over the whole value ("*" any run, "?" any one
// character; every other character stands for itself).
class BRIMELGENERICS_EXPORT StringListFilter : public IFilter<QStringList>
{
public:
    explicit StringListFilter(const QString& text = QString());
    ~StringListFilter() override;

    // True when the filter has no parameters or any value matches any parameter.
    bool accepts(const QStringList& values) override;
    // True when the filter has no parameters or the value matches one of them.
    virtual bool matches(const QString& value) const;

    // Replaces the parameters. `extraSeparators`: further separator characters (may be empty).
    void setFilter(const QString& text, const QString& extraSeparators = QString());
    // Whether the value matches parameter `index`; false for an index out of range.
    bool matchesFilterParam(const QString& value, int index) const;
    int getFilterParamCount() const { return mParams.size(); }
    const QStringList& getFilterParams() const { return mParams; }
    const QString& getFilterText() const { return mText; }

private:
    QString mText;
    QStringList mParams;
};

} // namespace BrimelGenerics
